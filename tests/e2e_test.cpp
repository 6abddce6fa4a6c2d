// Runs every session in e2e/*.case through the built executable and compares standard
// output, standard error and the exit status byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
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

// A blank at the end of a line is invisible and lost to an editor that trims lines: the
// parser takes it only as an escape.
TEST(case_parser, rejects_a_line_that_ends_in_white_space) {
  for (const char* line : {"prompt: ", "prompt:\t", "prompt:\r", "# comment "}) {
    EXPECT_THROW(parse_case(std::string("stdout:\n") + line + "\nstatus: 0\n"), std::runtime_error)
        << visible(line);
  }
  EXPECT_EQ(parse_case("stdout:\nprompt:\\x20\nstatus: 0\n").out, "prompt: ");
}

INSTANTIATE_TEST_SUITE_P(e2e, session_case, ::testing::ValuesIn(case_names()),
                         [](const auto& param_info) { return param_info.param; });

}  // namespace
}  // namespace ovantic::testing
