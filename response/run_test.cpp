// Whole runs as a command line asks for them, in-process: which lines the text format gives
// once for the run, and where the notes and warnings go when the output has no place for
// them.
#include "response/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "response/command_line/command_line.h"
#include "shell/byte_stream.h"
#include "tests/test_files.h"

namespace ovantic {
namespace {

using ovantic::testing::lines_of;
using ovantic::testing::words_of;

struct run_output {
  std::string out, err;
};

// The run that `args` ask for, what it writes to its output and to its standard error.
run_output run(const std::string& args) {
  const std::vector<std::string> words = words_of(args);
  std::vector<const char*> argv = {"ovantic-response"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  const command_line line = read_command_line(static_cast<int>(argv.size()), argv.data());
  if (!line.request) {
    ADD_FAILURE() << "no run for: " << args;
    return {};
  }
  string_sink out, err;
  write_response(*line.request, out, err);
  return {out.text, err.text};
}

// The lines of `text` that begin with `prefix`.
std::vector<std::string> lines_from(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : lines_of(text)) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

// The driver's '# driver:' lines are the run's: given once however many designs there are,
// of either kind in either order, also where the first design cannot be built and so has no
// circuit to take them from.
TEST(write_response, gives_the_drivers_lines_once_whatever_the_designs) {
  const std::string driver = "--qts 0.35 --qes 0.4 --re 6 --sd 220 --vas 3 --fs 25 --to 100 ";
  const std::vector<std::string> once =
      lines_from(run(driver + "closed --qtc 0.7").out, "# driver:");
  ASSERT_EQ(once.size(), 3u);  // the parameters, the elements, the efficiency and levels
  for (const char* designs : {"closed --qtc 0.7,1,0.5", "closed --qtc 0.3,0.7 vented --vb 2",
                              "vented --vb 2 closed --qtc 0.7,1"}) {
    EXPECT_EQ(lines_from(run(driver + designs).out, "# driver:"), once) << designs;
  }
}

// Any one parameter of the circuit given alone, --re as much as the others, asks for the
// limit columns, and the text says what each column that is left out needs.
TEST(write_response, says_what_each_left_out_column_needs_whichever_parameter_is_given_alone) {
  const std::string response = "closed --qts 0.35 --vas 3 --fs 25 --qtc 0.7 --points-per-octave 1 ";
  EXPECT_EQ(lines_from(run(response + "--re 6").out, "# left out: "),
            (std::vector<std::string>{
                "# left out: spl_db_N needs two of --qts, --qes and --qms",
                "# left out: excursion_mm_N needs --sd and two of --qts, --qes and --qms",
                "# left out: max_spl_db_N, max_power_w_N and limit_N need --pe, --xmax, --sd and "
                "two of --qts, --qes and --qms",
                "# left out: impedance_ohm_N and impedance_phase_deg_N need two of --qts, --qes "
                "and --qms"}));
  const struct {
    const char* given;
    const char* level_needs;  // what the level's column, and so every other, still needs
  } cases[] = {
      {"--qes 0.4", "--re"},
      {"--sd 220", "--re and two of --qts, --qes and --qms"},
      {"--xmax 5", "--re and two of --qts, --qes and --qms"},
      {"--pe 50", "--re and two of --qts, --qes and --qms"},
      {"--le 0.5", "--re and two of --qts, --qes and --qms"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> left_out =
        lines_from(run(response + c.given).out, "# left out: ");
    ASSERT_EQ(left_out.size(), 4u) << c.given;
    EXPECT_EQ(left_out[0], std::string("# left out: spl_db_N needs ") + c.level_needs) << c.given;
  }
  EXPECT_EQ(lines_from(run(response).out, "# left out: "), std::vector<std::string>{});
}

// A format without comment lines, and the picture alone on standard output, still say every
// note and warning that the text says, on standard error behind the program's name. The run
// has one of every source: a note of the Qs, the driver's own warning, a design's own, one of
// the table's range and one of the build.
TEST(write_response, sends_the_warnings_that_the_output_has_no_place_for_to_standard_error) {
  const std::string study =
      "--qts 0.33 --qes 0.35 --qms 6 --vas 62 --fs 28 --re 6.2 --sd 530 --points-per-octave 3 "
      "--to 2000 --wall 18mm vented --vb 8L --vent-diameter 90mm --vents 2 vented "
      "--vent-diameter 0.5 closed --qtc 0.3";
  const run_output text = run(study);
  EXPECT_EQ(text.err, "");
  std::vector<std::string> said;
  for (const std::string& line : lines_of(text.out)) {
    if (line.rfind("# note: ", 0) == 0 || line.rfind("# warning: ", 0) == 0) {
      said.push_back("ovantic-response: " + line.substr(2));
    }
  }
  ASSERT_EQ(said.size(), 7u);
  EXPECT_EQ(said[0].rfind("ovantic-response: note: ", 0), 0u);
  EXPECT_EQ(said[1].rfind("ovantic-response: warning: driver: ", 0), 0u);
  EXPECT_EQ(said.back(),
            "ovantic-response: warning: design 1: its vents do not fit the inside's depth: see "
            "its vent line");  // the build's
  std::sort(said.begin(), said.end());
  for (const char* output : {"--format csv", "--svg -"}) {
    const run_output r = run(study + " " + output);
    std::vector<std::string> errors = lines_of(r.err);
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, said) << output;
    EXPECT_EQ(r.out.find("# "), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace ovantic
