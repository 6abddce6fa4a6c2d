// Runs every session in e2e/*.case through the built executable and compares standard
// output, standard error and the exit status byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_case.h"

namespace ovantic::testing {
namespace {

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(OVANTIC_CASE_DIR)) {
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class session_case : public ::testing::TestWithParam<std::string> {};

TEST_P(session_case, gives_exact_output_and_status) {
  std::ifstream file(std::string(OVANTIC_CASE_DIR) + "/" + GetParam() + ".case", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  const session want = parse_case(text.str());
  const session got = run_executable(OVANTIC_EXECUTABLE, want.input);
  EXPECT_EQ(visible(got.out), visible(want.out));
  EXPECT_EQ(visible(got.err), visible(want.err));
  EXPECT_EQ(got.status, want.status);
}

INSTANTIATE_TEST_SUITE_P(e2e, session_case, ::testing::ValuesIn(case_names()),
                         [](const auto& param_info) { return param_info.param; });

}  // namespace
}  // namespace ovantic::testing
