// Runs every case in companion/*.case through the built companion in a directory of its own,
// and compares standard output, standard error, the exit status and the files left there
// byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/companion_case.h"
#include "tests/e2e_case.h"
#include "tests/test_files.h"

namespace ovantic::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(OVANTIC_COMPANION_CASE_DIR)) {
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class companion_run : public ::testing::TestWithParam<std::string> {};

TEST_P(companion_run, gives_exact_output_status_and_files) {
  const companion_case want = parse_companion_case(
      read_file(fs::path(OVANTIC_COMPANION_CASE_DIR) / (GetParam() + ".case")), OVANTIC_VERSION);
  scratch_dir dir;
  for (const auto& [name, bytes] : want.files) {
    std::ofstream(dir.path / name, std::ios::binary) << bytes;
  }
  const session got = run_executable(OVANTIC_RESPONSE_EXECUTABLE, "", want.args, "", dir.path);
  EXPECT_EQ(visible(got.out), visible(want.out));
  EXPECT_EQ(visible(got.err), visible(want.err));
  EXPECT_EQ(got.status, want.status);
  std::vector<std::string> expected_names;
  for (const auto& [name, bytes] : want.files) expected_names.push_back(name);
  for (const auto& [name, bytes] : want.written) {
    if (!want.files.contains(name)) expected_names.push_back(name);
  }
  std::sort(expected_names.begin(), expected_names.end());
  EXPECT_EQ(dir.names(), expected_names);
  for (const auto& [name, bytes] : want.written) {
    EXPECT_EQ(visible(read_file(dir.path / name)), visible(bytes)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(corpus, companion_run, ::testing::ValuesIn(case_names()),
                         [](const auto& param_info) { return param_info.param; });

// The parser's own rules: words split at blanks and unescaped, files by plain name, the
// version filled in.
TEST(companion_case_parser, reads_words_files_and_the_version) {
  const companion_case c = parse_companion_case(
      "# a comment\nargs:\nclosed --svg a\\x20b.svg\n--qts 0.35\nfile d.toml:\nqts = 1\\n\n"
      "stdout:\n# v @version@\\n\nstderr:\nstatus: 2\nwritten a b.svg:\n<svg/>\n",
      "9.9");
  EXPECT_EQ(c.args, (std::vector<std::string>{"closed", "--svg", "a b.svg", "--qts", "0.35"}));
  EXPECT_EQ(c.files.at("d.toml"), "qts = 1\n");
  EXPECT_EQ(c.out, "# v 9.9\n");
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(c.written.at("a b.svg"), "<svg/>");
  for (const char* bad : {"file ../x:\nstatus: 0\n", "args:\na\nstatus: 0\nstray\n", "stdout:\n"}) {
    EXPECT_THROW(parse_companion_case(bad, ""), std::runtime_error) << bad;
  }
}

}  // namespace
}  // namespace ovantic::testing
