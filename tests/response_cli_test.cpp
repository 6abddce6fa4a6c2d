// The companion run as a user runs it: its command line, its output streams, its exit
// status and the files it leaves, and its figures against the conversation's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_case.h"
#include "tests/test_files.h"

namespace {

namespace fs = std::filesystem;
using ovantic::testing::lines_of;
using ovantic::testing::read_file;
using ovantic::testing::scratch_dir;
using ovantic::testing::words_of;

struct result {
  std::string out, err;
  int status = -1;
};

// Runs `executable` with `args` and `input`; standard output goes to `out_path` when given.
result run(const std::string& executable, const std::vector<std::string>& args,
           const std::string& input = "", const std::string& out_path = "") {
  const ovantic::testing::session s =
      ovantic::testing::run_executable(executable, input, args, out_path);
  return {s.out, s.err, s.status};
}

result companion(const std::vector<std::string>& args, const std::string& out_path = "") {
  return run(OVANTIC_RESPONSE_EXECUTABLE, args, "", out_path);
}

// The companion's report lines of its one design, without "# " and its title line, in the
// form the conversation writes them.
std::string report_of(const std::string& out) {
  std::string report;
  for (const std::string& line : lines_of(out)) {
    if (line.rfind("# design ", 0) == 0 || line.rfind("# ", 0) != 0) continue;
    report += '\n';
    report.append(line, 2);
  }
  return report + "\n";
}

// The same replies typed into the conversation and given to the companion print the same
// figures: the companion's report block stands in the conversation's output as it is.
TEST(companion, prints_the_figures_of_the_conversation) {
  const struct {
    const char* replies;
    const char* args;
  } cases[] = {
      {"c\nwoofer 0.35 3.0 25.0\n2\n1.0\nn\ny\ny\ne\n",
       "closed --qts 0.35 --vas 3.0 --fs 25.0 --qtc 1.0"},
      {"c\nwoofer 0.4 2.0 30.0\n1\n0.8\ny\ny\ny\ne\n",
       "closed --qts 0.4 --vas 2 --fs 30 --vb 0.8 --filled"},
      {"v\nwoofer 0.4 2 30\nn\nn\ny\n2\nn\ny\ne\n", "vented --qts 0.4 --vas 2 --fs 30"},
      {"v\nwoofer 0.4 2 30\ny\n1.5\nn\nn\ny\n2\nn\ny\ne\n",
       "vented --qts 0.4 --vas 2 --fs 30 --vb 1.5"},
      {"v\nwoofer 0.4 2 30\nn\ny\n35\nn\ny\n2\nn\ny\ne\n",
       "vented --qts 0.4 --vas 2 --fs 30 --f3 35"},
  };
  for (const auto& c : cases) {
    const result conversation = run(OVANTIC_EXECUTABLE, {}, c.replies);
    ASSERT_EQ(conversation.status, 0) << c.replies;
    const result r = companion(words_of(c.args));
    ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
    const std::string report = report_of(r.out.substr(0, r.out.find("# design 1 curve")));
    EXPECT_NE(conversation.out.find(report), std::string::npos)
        << c.args << "\ncompanion:" << report << "conversation:\n"
        << conversation.out;
  }
}

std::string usage_error(const std::string& message) {
  return "ovantic-response: " + message + "\nTry 'ovantic-response --help' for more information.\n";
}

// Every bad command line ends with one message, the usage hint and status 2, writes nothing
// to standard output and leaves no picture.
TEST(companion, rejects_a_bad_command_line_and_writes_nothing) {
  const std::string closed = "closed --qts 0.35 --vas 3 --fs 25 ";
  const std::string vented = "vented --qts 0.4 --vas 2 --fs 30 ";
  const std::string search =
      "--qts 0.38 --qes 0.42 --vas 1.48 --fs 32 --re 5.6 --sd 215 --xmax 6 --pe 80 optimise ";
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      // The search: a run of its own, with a driver of every limit and values of its own.
      {search + "closed --qtc 1", "optimise is a run of its own: give it without closed or vented"},
      {closed + "--qtc 1 optimise",
       "optimise is a run of its own: give it without closed or vented"},
      {search + "optimise", "optimise is given twice; give it once"},
      {"--qts 0.38 --vas 1.48 --fs 32 --re 5.6 --pe 80 optimise",
       "optimise needs --sd, --xmax and two of --qts, --qes and --qms: its figures are the "
       "driver's limits over each box's passband"},
      {search + "--from 20",
       "--from has no place in optimise: its passband is scanned from the band top down to a "
       "tenth of Fs"},
      {search + "--drive 2.83",
       "--drive has no place in optimise: its output is the most each box plays, whatever the "
       "drive"},
      {search + "--panels level",
       "--panels has no place in optimise: its picture has panels of its own"},
      {search + "--grid 0", "--grid: '0' is not between 1 and 100"},
      {search + "--vb-span 3:0.2",
       "--vb-span: '3:0.2' does not run upwards: give the lower end first"},
      {search + "--fb-span 0.6", "--fb-span: '0.6' is not two ends, LOW:HIGH, such as 0.2:3"},
      {search + "--kinds open", "--kinds: 'open' is not a kind of box: closed or vented"},
      {search + "--vents 1,2,3,4,5,6,7,8,9,10 --vent-diameter 1,2,3,4,5,6,7",
       "--vents and --vent-diameter give 70 sets of vents to try, more than 64"},
      {search + "--vb 1", "--vb is an option of closed and vented, not of optimise"},
      {closed + "--qtc 1 --grid 5", "--grid is an option of optimise, not of closed"},
      {"", "a subcommand is required: closed, vented or optimise"},
      {"sealed --qts 0.35", "expected a subcommand, closed, vented or optimise, not 'sealed'"},
      {"--qts 0.35 closed",
       "closed needs --vas: the driver's equivalent compliance volume (cu ft, or L, ft3, m3)"},
      {"--qts 0.35 --vas 3 --fs 25 --qtc 1 closed",
       "--qtc is an option of closed: give it after closed"},
      {closed + "--qtc 1 vented --filled",
       "--filled is an option of closed and optimise, not of vented"},
      {"--fs 25 " + closed + "--qtc 1", "--fs is given twice ('25' and '25'); give it once"},
      {closed + "--qtc 1 --ratio 1:0:1",
       "--ratio: '1:0:1' has a part, '0', that is not a number above zero"},
      {closed + "--qtc 1 --ratio 1.59:1",
       "--ratio: '1.59:1' is not three parts, height:width:depth, such as 1.59:1:1.26"},
      {closed + "--qtc 1 --height 300",
       "give two of --height, --width and --depth, and the third "
       "follows from the volume; not 1"},
      {closed + "--qtc 1 --height 300 --width 200 --ratio 1:1:1",
       "give --ratio or two of --height, --width and --depth, not both"},
      {closed + "--qtc 1 --wall 250mm",
       "--wall 250.0 mm is too thick for design 1, whose smallest inside dimension is 167.2 mm"},
      {closed + "--qtc 1 --bracing -5", "--bracing: '-5' is below zero"},
      {closed + "--qtc 1 --driver-displacement -1L", "--driver-displacement: '-1L' is below zero"},
      {"--vb 1 " + closed + "--qtc 1",
       "--vb is an option of closed and vented: give it after one of them"},
      // The options of the whole run first, so that the table's own --svg is not added.
      {"--qts 0.35 --vas 3 --fs 25 closed --qtc 1 --panels level",
       "--panels needs --svg: the panels are the picture's"},
      {"--qts 0.35 --vas 3 --fs 25 --svg x.svg --panels level,delay,level closed --qtc 1",
       "--panels: 'level' is given twice"},
      {"--qts 0.35 --vas 3 --fs 25 --svg - --format csv closed --qtc 1",
       "--svg - writes the picture alone: --format has no table to shape"},
      {vented + "--vents 2", "--vents needs --vent-diameter, the vents' diameter"},
      {closed + "--qtc 0.33816424",
       "--qtc 0.33816424: no box gives this Qtc with Qts 0.35; it must lie above 0.3382 and "
       "below 10"},
      {closed + "--qtc 1 --from 10 vented --from 20",
       "--from is given twice ('10' and '20'); give it once"},
      {closed + "--qtc 1 --bogus", "unknown option '--bogus'"},
      {closed + "--qtc 1 extra", "unexpected argument 'extra': closed takes options only"},
      {closed + "--qtc 1 -x", "unknown option '-x'"},
      {vented + "--filled", "--filled is an option of closed and optimise, not of vented"},
      {closed + "--qtc 1 --fb 30", "--fb is an option of vented, not of closed"},
      {"closed --qt 0.35 --vas 3 --fs 25 --qtc 1", "unknown option '--qt'; did you mean --qts?"},
      {closed + "--qtc 1 --point-per-octave 3",
       "unknown option '--point-per-octave'; did you mean --points-per-octave?"},
      {"closed --qts 0.35 --vas 3 --fs --qtc 0.7",
       "--fs needs a value: the driver's free-air resonance (Hz)"},
      {closed + "--qtc", "--qtc needs a value: a wanted Qtc"},
      {closed + "--qtc bessel,sealed", "--qtc: 'sealed' is not a number"},
      {vented + "--alignment b5",
       "--alignment: 'b5' is not an alignment: b4, qb3, sbb4, c4, lr4, "
       "bl4, cd4 or all"},
      // A discrete alignment more than 10% from the driver's Qts, and a family outside its range.
      {vented + "--alignment cd4",
       "--alignment cd4: no CD4 box exists for Qts 0.4 at Ql 7; it needs Qts 0.2593, within 10% "
       "(0.2333 to 0.2852); for this driver: b4, qb3, sbb4, c4, lr4"},
      {"vented --qts 0.6 --vas 2 --fs 30 --alignment qb3",
       "--alignment qb3: no QB3 box exists for Qts 0.6 at Ql 7; it needs Qts from 0.0003 to "
       "0.4453; for this driver: sbb4, c4"},
      {"vented --qts 0.3 --vas 2 --fs 30 --alignment b4 --ql 20",
       "--alignment b4: no B4 box exists for Qts 0.3 at Ql 20; it needs Qts 0.3901, within 10% "
       "(0.3511 to 0.4292); for this driver: qb3, sbb4, c4, bl4"},
      {closed + "--qtc 1 --svg --filled", "--svg needs a file name"},
      {closed + "--qtc 1 --filled=yes", "--filled takes no value"},
      {closed + "--qtc 1 --filled --filled", "--filled is given twice; give it once"},
      {vented + "--fb 30 --fb=40", "--fb is given twice ('30' and '40'); give it once"},
      {"closed --vas 3 --fs 25 --qtc 1",
       "closed needs --qts, or two of --qts, --qes and --qms: the driver's Q"},
      {closed + "--qtc=", "--qtc: no value given"},
      {closed + "--qtc 0.5,", "--qtc: item 2 of '0.5,' is empty"},
      {closed + "--qtc ,0.5", "--qtc: item 1 of ',0.5' is empty"},
      {closed + "--qtc 0.5,,0.7", "--qtc: item 2 of '0.5,,0.7' is empty"},
      {closed + "--qtc 1 --format xml", "--format: 'xml' is not a format: text, csv or json"},
      {closed + "--qtc 1 --drive 2 --power 1",
       "give the drive level once: --drive or --power, not both"},
      {closed + "--qtc 1 --power 1", "--power needs --re, the resistance the power goes into"},
      {closed + "--qtc 1 --drive 0", "--drive: '0' is not above zero"},
      {vented + "--vent-diameter 0", "--vent-diameter: '0' is not above zero"},
      {vented + "--vent-diameter 2 --vents 0", "--vents: '0' is not between 1 and 100"},
      {closed + "--qtc 1 --panels level,sound",
       "--panels: 'sound' is not a panel: level, delay, spl, excursion, port, max-spl or "
       "impedance"},
      {closed + "--qtc 1 --panels level,impedance",
       "--panels: no design has data for the impedance panel"},
      {closed + "--qtc 1 --driver /nonexistent/w.toml",
       "'/nonexistent/w.toml': cannot be read: No such file or directory"},
      {closed, "closed needs at least one --qtc or --vb"},
      {"closed --qts 0,35 --vas 3 --fs 25 --qtc 1", "--qts: '0,35' is not a number"},
      {closed + "--qtc 1.5x", "--qtc: '1.5x' is not a number"},
      {"closed --qts 0.35 --vas 3 --fs inf --qtc 1", "--fs: 'inf' is not a finite number"},
      {closed + "--vb nan", "--vb: 'nan' is not a finite number"},
      {closed + "--vb 1e39", "--vb: '1e39' is out of range"},
      // Above zero, but zero in 32 bits: out of the range, as 1e39 is.
      {"closed --qts 1e-320 --vas 3 --fs 25 --qtc 1", "--qts: '1e-320' is out of range"},
      {"closed --qts 0 --vas 3 --fs 25 --qtc 1", "--qts: '0' is not above zero"},
      {"closed --qts 0.35 --vas -3 --fs 25 --qtc 1", "--vas: '-3' is not above zero"},
      {"vented --qts 0.4 --vas 2 --fs 0", "--fs: '0' is not above zero"},
      {closed + "--qtc 0", "--qtc: '0' is not above zero"},
      {closed + "--vb 1,-2", "--vb: '-2' is not above zero"},
      {vented + "--f3 0", "--f3: '0' is not above zero"},
      {vented + "--fb -30", "--fb: '-30' is not above zero"},
      {vented + "--ql 0", "--ql: '0' is not above zero"},
      {closed + "--qtc 5 --filled",
       "--qtc 5: no box gives this Qtc with Qts 0.35 in a filled box; it must lie above "
       "0.3272 and below 5"},
      {closed + "--qtc 1 --from 100 --to 100",
       "the range from 100.00 Hz to 100.00 Hz is empty: --from and --to are the same in the "
       "32 bits they are held in"},
      // Below as typed, but the same number in 32 bits.
      {closed + "--qtc 1 --from 20 --to 20.0000001",
       "the range from 20.00 Hz to 20.00 Hz is empty: --from and --to are the same in the 32 "
       "bits they are held in"},
      {closed + "--qtc 1 --from 30 --to 20",
       "the range from 30.00 Hz to 20.00 Hz is empty: --from must be below --to"},
      // The option that leaves no room for the boards, the one given.
      {closed + "--qtc 1 --ratio 1e30:1:1",
       "--ratio '1e30:1:1' leaves design 1 no room for boards 18.0 mm thick: its smallest "
       "inside dimension is 2.107e-08 mm"},
      {closed + "--qtc 1 --height 1 --width 1000",
       "--height '1' and --width '1000' leave design 1 no room for boards 18.0 mm thick: its "
       "smallest inside dimension is 1.0 mm"},
      {"closed --qts 0.35 --vas 0.001 --fs 25 --qtc 1 --bracing 1",
       "boards of the default 18.0 mm (--wall) are too thick for design 1, whose smallest "
       "inside dimension is 11.6 mm"},
      {closed + "--qtc 1 -v", "unknown option '-v'"},
      {closed + "--qtc 1 --",
       "unexpected argument '--': there are no operands to set apart from "
       "the options"},
      {closed + "--qtc 1 --from 2000",
       "the range from 2000.00 Hz to 634.92 Hz (by default) is empty: --from must be below --to"},
      {closed + "--qtc 1 --points-per-octave 0",
       "--points-per-octave: '0' is not between 1 and 1000"},
      {closed + "--qtc 1 --points-per-octave 1001",
       "--points-per-octave: '1001' is not between 1 and 1000"},
      {closed + "--qtc 1 --points-per-octave 2.5",
       "--points-per-octave: '2.5' is not a whole number"},
      {closed + "--qtc 1 --from 1 --to 1e38 --points-per-octave 1000",
       "the range from 1.00 Hz to 1.000e+38 Hz gives 126235 "
       "rows, more than 100000"},
      {closed + "--qtc 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", "at most 16 designs at once, not 17"},
      // A chain's item, in each place it is read.
      {closed + "--qtc 1 --eq hp:0.8fb",
       "--eq 'hp:0.8fb': a closed box has no Fb to set the corner by; give it in Hz"},
      {vented + "--eq lt:20,0.5",
       "--eq 'lt:20,0.5': a transform here needs its starting pair: lt:F0,Q0,FP,QP"},
      {search + "--eq hp:30,order=5", "--eq 'hp:30,order=5': the order is 1 to 4, not '5'"},
      {closed + "--qtc 1 --target-spl 1e6", "--target-spl: '1e6' is above 200 dB"},
      {search + "--target-spl 100",
       "--target-spl has no place in optimise: its output is the most each box plays, whatever "
       "the level wanted"},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    std::vector<std::string> args = words_of(c.args);
    if (!args.empty() && (args[0] == "closed" || args[0] == "vented")) {
      args.insert(args.begin() + 1, {"--svg", dir.path / "response.svg"});
    }
    const result r = companion(args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.err, usage_error(c.message)) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args << "\n" << r.out.substr(0, 300);
    EXPECT_TRUE(dir.names().empty()) << c.args;
  }
}

// A design whose calculation meets a fault, and output that cannot be written, end with
// status 1 and a message; still nothing on standard output and no picture.
TEST(companion, reports_a_failed_design_or_output_with_status_1) {
  scratch_dir dir;
  const std::string svg = dir.path / "response.svg";
  const result fault = companion(
      {"closed", "--qts", "0.35", "--vas", "3e38", "--fs", "25", "--vb", "1e-10", "--svg", svg});
  EXPECT_EQ(fault.status, 1);
  EXPECT_EQ(fault.err,
            "ovantic-response: design 1: the calculation of the box for its volume meets an "
            "overflow\n");
  // The design is named however early its calculation fails: here in the check of its Qtc.
  const result early = companion(words_of("closed --qts 1e-38 --vas 3 --fs 25 --qtc 0.707"));
  EXPECT_EQ(early.status, 1);
  EXPECT_EQ(early.err,
            "ovantic-response: design 1: the calculation of the box for its Qtc meets an "
            "overflow\n");
  EXPECT_TRUE(fault.out.empty());
  EXPECT_TRUE(dir.names().empty());
  // A chain evaluated so far from its corners that its figures leave the numbers' range.
  const result far = companion(words_of(
      "--qts 0.38 --qes 0.42 --vas 1.48 --fs 32 --re 5.6 --sd 220 --xmax 6 --pe 80 --from 20 "
      "--to 3e38 --points-per-octave 1 closed --qtc 0.7 --eq lp:0.1,order=4"));
  EXPECT_EQ(far.status, 1);
  EXPECT_EQ(far.err,
            "ovantic-response: design 1: its figures through its EQ are not finite at 2.077e+37 "
            "Hz, so far from the chain's corners that they leave the numbers' range\n");
  EXPECT_TRUE(far.out.empty());

  const std::string nowhere = (dir.path / "missing" / "response.svg").string();
  const result unwritable =
      companion({"vented", "--qts", "0.4", "--vas", "2", "--fs", "30", "--svg", nowhere});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err,
            "ovantic-response: cannot write '" + nowhere + "': No such file or directory\n");
  EXPECT_TRUE(unwritable.out.empty());

  const result full =
      companion({"vented", "--qts", "0.4", "--vas", "2", "--fs", "30"}, "/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err,
            "ovantic-response: cannot write the table to standard output: No space left on "
            "device\n");

  // A path is named on one line, whatever bytes it holds.
  const std::string odd = (dir.path / "missing" / "a\nb\x1b[2J.svg").string();
  const result escaped =
      companion({"vented", "--qts", "0.4", "--vas", "2", "--fs", "30", "--svg", odd});
  EXPECT_EQ(escaped.status, 1);
  EXPECT_EQ(escaped.err, "ovantic-response: cannot write '" + (dir.path / "missing").string() +
                             "/a\\x0ab\\x1b[2J.svg': No such file or directory\n");
}

TEST(companion, answers_help_and_version_on_standard_output) {
  const result version = companion({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("ovantic-response ") + OVANTIC_VERSION + "\n");
  for (const char* sub : {"closed", "vented"}) {
    const result help = companion({sub, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find(std::string("Usage: ovantic-response ") + sub), std::string::npos);
    EXPECT_NE(help.out.find("--points-per-octave"), std::string::npos);
  }
  EXPECT_NE(companion({"vented", "--help"}).out.find("default 7"), std::string::npos);

  // Help and version are output as the table is: one that cannot be written fails.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"--help"}, {"closed", "--help"}}) {
    const result full = companion(args, "/dev/full");
    EXPECT_EQ(full.status, 1) << args.back();
    EXPECT_EQ(full.err,
              "ovantic-response: cannot write to standard output: No space left on device\n")
        << args.back();
  }
}

// A plus sign before a number is read as the conversation reads it, in every number
// option: the same table as without it.
TEST(companion, reads_a_plus_sign_in_every_number_option) {
  const result plain =
      companion({"vented", "--qts", "0.4", "--vas", "2", "--fs", "30", "--vb", "1.5", "--fb", "35",
                 "--ql", "10", "--from", "20", "--to", "200", "--points-per-octave", "5"});
  const result plus = companion({"vented", "--qts", "+0.4", "--vas", "+2", "--fs", "+30", "--vb",
                                 "+1.5", "--fb", "+35", "--ql", "+10", "--from", "+20", "--to",
                                 "+200", "--points-per-octave", "+5"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plus.status, 0) << plus.err;
  EXPECT_EQ(plus.out, plain.out);
}

// The table: comment lines, then a header and one row per grid point of the range, each
// with the frequency and three values per design.
TEST(companion, writes_one_row_per_grid_point_of_the_range) {
  const result r =
      companion({"closed", "--qts", "0.35", "--vas", "3", "--fs", "25", "--qtc", "1,0.7071",
                 "--from", "20", "--to", "200", "--points-per-octave", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> rows;
  for (const std::string& line : lines_of(r.out)) {
    if (line[0] != '#') rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), 13u);  // the header and the points 1000 * 2^(k/3) for k = -17..-6
  EXPECT_EQ(rows[0],
            "frequency_hz,level_db_1,phase_deg_1,group_delay_ms_1,level_db_2,phase_deg_2,"
            "group_delay_ms_2");
  EXPECT_EQ(rows[1].substr(0, 7), "19.686,");
  EXPECT_EQ(rows[12].substr(0, 8), "250.000,");
  for (const std::string& row : rows) {
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), 6) << row;
  }
  EXPECT_NE(r.out.find("# design 1 curve, the level without the voice coil's inductance: -3 dB "
                       "at 62.39 Hz, peak 1.249 dB at 112.24 Hz\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("# design 2 curve, the level without the voice coil's inductance: -3 dB "
                       "at 54.35 Hz, no peak\n"),
            std::string::npos);
}

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The picture is well-formed XML that a renderer draws, with one level curve and one delay
// curve per design, and it is the only file left beside it.
TEST(companion, draws_one_curve_per_design_into_a_picture) {
  scratch_dir dir;
  const fs::path svg = dir.path / "response.svg";
  std::ofstream(svg) << "an older picture";
  const result r = companion({"vented", "--qts", "0.4", "--vas", "2", "--fs", "30", "--vb", "1.5",
                              "--vb", "2.16,4", "--svg", svg.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.names(), std::vector<std::string>{"response.svg"});
  const std::string picture = read_file(svg);
  EXPECT_EQ(picture.rfind("<?xml", 0), 0u);
  // The level panel comes first, the group delay's second.
  EXPECT_EQ(count_of(picture, "clip-path=\"url(#panel-1)\""), 3u);
  EXPECT_EQ(count_of(picture, "clip-path=\"url(#panel-2)\""), 3u);
  EXPECT_EQ(count_of(picture, "class=\"mark\""), 3u);  // a shape each: circle, square, diamond
  EXPECT_NE(picture.find("1: vented, Vb 1.50 cu ft, Fb 32.89 Hz as built, Ql 7.00 (-3 dB at "
                         "33.12 Hz)"),
            std::string::npos);

  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(svg).permissions(), static_cast<fs::perms>(0666 & ~mask));

  if (!have("xmllint") || !have("rsvg-convert")) GTEST_SKIP() << "xmllint or rsvg-convert missing";
  EXPECT_EQ(std::system(("xmllint --noout " + svg.string()).c_str()), 0);
  const fs::path png = dir.path / "response.png";
  ASSERT_EQ(std::system(("rsvg-convert -o " + png.string() + " " + svg.string()).c_str()), 0);
  EXPECT_EQ(read_file(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The picture goes where its path leads: through a link to the file it names, into a file
// that keeps its permissions, under a name as long as a name may be, and through standard
// output in order with the table.
TEST(companion, saves_the_picture_where_its_path_leads) {
  scratch_dir dir;
  const std::vector<std::string> design = {"closed", "--qts", "0.35",  "--vas", "3",
                                           "--fs",   "25",    "--qtc", "1"};
  const auto draw = [&](const std::string& path, const std::string& out_path = "") {
    std::vector<std::string> args = design;
    args.insert(args.end(), {"--svg", path});
    return run(OVANTIC_RESPONSE_EXECUTABLE, args, "", out_path);
  };

  const fs::path file = dir.path / "picture.svg", link = dir.path / "link.svg";
  std::ofstream(file) << "an older picture";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("picture.svg", link);
  ASSERT_EQ(draw(link).status, 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_file(file).rfind("<?xml", 0), 0u);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // A link to a file that is not there yet makes it, as the shell's `>` does.
  const fs::path dangling = dir.path / "dangling.svg", made = dir.path / "made.svg";
  fs::create_symlink("made.svg", dangling);
  ASSERT_EQ(draw(dangling).status, 0);
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(read_file(made).rfind("<?xml", 0), 0u);

  // The new picture takes the name; another name of the old file keeps the old picture.
  const fs::path hard_link = dir.path / "hard.svg";
  std::ofstream(made, std::ios::trunc) << "an older picture";
  fs::create_hard_link(made, hard_link);
  ASSERT_EQ(draw(made).status, 0);
  EXPECT_EQ(read_file(made).rfind("<?xml", 0), 0u);
  EXPECT_EQ(read_file(hard_link), "an older picture");

  const fs::path long_name = dir.path / (std::string(250, 'p') + ".svg");
  ASSERT_EQ(draw(long_name).status, 0);
  EXPECT_EQ(read_file(long_name).rfind("<?xml", 0), 0u);

  const fs::path both = dir.path / "both.txt";
  ASSERT_EQ(draw("/dev/stdout", both).status, 0);
  const std::string out = read_file(both);
  EXPECT_EQ(out.rfind("<?xml", 0), 0u);
  EXPECT_NE(out.find("</svg>\n# design 1"), std::string::npos);
  EXPECT_NE(out.find("\nfrequency_hz,"), std::string::npos);

  EXPECT_EQ(dir.names().size(), 7u);  // no temporary file left
}

// A picture whose path names the driver file, by any of its names, would overwrite the
// file it is made from: refused, and the file kept.
TEST(companion, refuses_a_picture_in_place_of_its_driver_file) {
  scratch_dir dir;
  const fs::path driver = dir.path / "d.toml";
  const std::string content = "qts = 0.38\nvas = 1.5\nfs = 32\n";
  std::ofstream(driver) << content;
  fs::create_symlink("d.toml", dir.path / "link.toml");
  fs::create_hard_link(driver, dir.path / "hard.toml");
  for (const std::string name : {"d.toml", "./d.toml", "link.toml", "hard.toml"}) {
    SCOPED_TRACE(name);
    const std::string svg = (dir.path / name).lexically_normal().string();
    const result r =
        companion({"closed", "--driver", driver.string(), "--qtc", "0.707", "--svg", svg});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, usage_error("--svg '" + svg + "' is the driver file '" + driver.string() +
                                 "', which the picture would overwrite; give another path"));
    EXPECT_EQ(read_file(driver), content);
  }
  EXPECT_EQ(companion({"closed", "--driver", driver.string(), "--qtc", "0.707", "--svg",
                       (dir.path / "d.svg").string()})
                .status,
            0);
}

// The picture's temporary file is made beside the picture, not in the working directory:
// a run from a working directory that is gone still puts the picture in place.
TEST(companion, makes_the_temporary_file_beside_the_picture) {
  scratch_dir dir;
  const fs::path svg = dir.path / "response.svg";
  const fs::path home = fs::current_path();
  {
    scratch_dir gone;
    fs::current_path(gone.path);
  }
  const result r = companion(
      {"closed", "--qts", "0.35", "--vas", "3", "--fs", "25", "--qtc", "1", "--svg", svg.string()});
  fs::current_path(home);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.names(), std::vector<std::string>{"response.svg"});
  EXPECT_EQ(read_file(svg).rfind("<?xml", 0), 0u);
}

// The limit columns follow each design's three, in their order, where the driver's
// parameters allow them; the '# ' lines give the driver's figures and say what is left out.
TEST(companion, shows_the_limits_the_driver_allows) {
  const std::string driver = std::string(OVANTIC_EXAMPLES_DIR) + "/woofer-8.toml";
  const result full = companion({"vented", "--driver", driver, "--vent-diameter", "2", "--from",
                                 "20", "--to", "200", "--points-per-octave", "3"});
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_NE(full.out.find("\nfrequency_hz,level_db_1,phase_deg_1,group_delay_ms_1,spl_db_1,"
                          "excursion_mm_1,port_speed_m_s_1,max_spl_db_1,max_power_w_1,limit_1,"
                          "impedance_ohm_1,impedance_phase_deg_1\n"),
            std::string::npos)
      << full.out;
  EXPECT_NE(full.out.find("# driver: Qts 0.380, Qes 0.420, Qms 3.999, Re 5.60 ohm"),
            std::string::npos);
  EXPECT_NE(full.out.find("# design 1 vents: 1 round, 2.00 in (50.8 mm) across"),
            std::string::npos);
  EXPECT_EQ(full.out.find("# left out"), std::string::npos);

  // Without the cone's area, nothing that needs it; the level and impedance are there.
  const result partial = companion({"closed", "--qts", "0.35", "--qes", "0.4", "--re", "6", "--vas",
                                    "3", "--fs", "25", "--qtc", "0.7", "--to", "400"});
  ASSERT_EQ(partial.status, 0) << partial.err;
  EXPECT_NE(partial.out.find("\nfrequency_hz,level_db_1,phase_deg_1,group_delay_ms_1,spl_db_1,"
                             "impedance_ohm_1,impedance_phase_deg_1\n"),
            std::string::npos);
  EXPECT_NE(partial.out.find("# left out: excursion_mm_N needs --sd\n"), std::string::npos);
  EXPECT_NE(partial.out.find("# left out: max_spl_db_N, max_power_w_N and limit_N need --pe, "
                             "--xmax and --sd\n"),
            std::string::npos);
  EXPECT_EQ(partial.out.find("Bl "), std::string::npos);

  // The drive level as a power into Re: 1 W into 6 ohms is the square root of 6 volts.
  const result watt = companion({"closed", "--qts", "0.35", "--qes", "0.4", "--re", "6", "--vas",
                                 "3", "--fs", "25", "--qtc", "0.7", "--power", "1"});
  ASSERT_EQ(watt.status, 0) << watt.err;
  EXPECT_NE(watt.out.find("at 2.45 V (1.00 W)"), std::string::npos) << watt.out;
}

// Each alignment is one design, numbered with the others in command-line order; "all" gives
// those that exist for the driver. The closed box's names give their Qtc.
TEST(companion, designs_the_classical_alignments_by_name) {
  const result r = companion({"vented", "--qts", "0.38", "--vas", "2", "--fs", "30", "--vb", "1",
                              "--alignment", "b4", "--alignment", "all", "--to", "500"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("# design 1: vented, Vb 1.00 cu ft"), std::string::npos);
  EXPECT_NE(r.out.find("# design 2: vented B4, Vb 1.88 cu ft, Fb 30.00 Hz as built, Ql 7.00\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("# design 2 alignment B4: alpha 1.0613, h 1.0000; it needs Qts 0.4048, "
                       "the driver's is 6.1% below"),
            std::string::npos);
  for (const char* name : {"B4", "QB3", "SBB4", "C4", "LR4"}) {
    EXPECT_NE(r.out.find(std::string(": vented ") + name + ", "), std::string::npos) << name;
  }
  EXPECT_EQ(r.out.find(": vented BL4"), std::string::npos);
  EXPECT_NE(r.out.find("# design 7: vented LR4"), std::string::npos);

  const auto curves = [](const std::vector<std::string>& qtc) {
    std::vector<std::string> args = {"closed", "--qts", "0.35", "--vas", "3", "--fs", "25"};
    for (const std::string& q : qtc) args.insert(args.end(), {"--qtc", q});
    const result run = companion(args);
    return run.out.substr(run.out.find("\nfrequency_hz"));
  };
  EXPECT_EQ(curves({"lr2", "bessel", "butterworth", "chebyshev"}),
            curves({"0.5", "0.577", "0.707", "1.0"}));
}

// Closed and vented designs of one driver in one run, filled and unfilled boxes among them,
// are numbered in command-line order and tabulated as each kind's own run tabulates them.
TEST(companion, puts_closed_and_vented_designs_side_by_side) {
  const std::vector<std::string> driver = {"--qts", "0.35",   "--vas", "3",    "--fs",
                                           "25",    "--from", "10",    "--to", "400"};
  const auto run_with = [&](const std::vector<std::string>& designs) {
    std::vector<std::string> args = driver;
    args.insert(args.end(), designs.begin(), designs.end());
    return companion(args);
  };
  const result mixed = run_with(
      {"closed", "--qtc", "0.707", "vented", "--vb", "2", "closed", "--filled", "--vb", "1"});
  ASSERT_EQ(mixed.status, 0) << mixed.err;
  EXPECT_NE(mixed.out.find("# design 1: closed, Vb 0.81 cu ft, Qtc 0.707"), std::string::npos);
  EXPECT_NE(mixed.out.find("# design 2: vented, Vb 2.00 cu ft"), std::string::npos);
  EXPECT_NE(mixed.out.find("# design 3: closed, Vb 1.00 cu ft"), std::string::npos);
  EXPECT_NE(mixed.out.find(", filled\n"), std::string::npos);

  // Each design's columns are the single-kind run's, value for value.
  const auto column = [](const std::string& out, const std::string& name) {
    std::vector<std::string> rows = lines_of(out.substr(out.find("\nfrequency_hz") + 1));
    const std::vector<std::string> header =
        words_of(std::regex_replace(rows[0], std::regex(","), " "));
    const auto at = std::find(header.begin(), header.end(), name) - header.begin();
    std::vector<std::string> values;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      values.push_back(words_of(
          std::regex_replace(rows[i], std::regex(","), " "))[static_cast<std::size_t>(at)]);
    }
    return values;
  };
  const result closed = run_with({"closed", "--qtc", "0.707"});
  const result vented = run_with({"vented", "--vb", "2"});
  const result filled = run_with({"closed", "--filled", "--vb", "1"});
  for (const char* stem : {"level_db_", "phase_deg_", "group_delay_ms_"}) {
    EXPECT_EQ(column(mixed.out, std::string(stem) + "1"),
              column(closed.out, std::string(stem) + "1"));
    EXPECT_EQ(column(mixed.out, std::string(stem) + "2"),
              column(vented.out, std::string(stem) + "1"));
    EXPECT_EQ(column(mixed.out, std::string(stem) + "3"),
              column(filled.out, std::string(stem) + "1"));
  }
}

// From a net volume to a box: net + allowances = gross, the inside holds the gross volume,
// the outside is the inside and two boards; a vent that fits and one that does not.
TEST(companion, works_out_the_box_to_cut) {
  // 1 cu ft (28.32 L) net, 1 L of driver and 10 % bracing (2.83 L): 32.15 L gross, a cube
  // of 318.0 mm inside (0.318^3 = 0.03215 m^3), 358.0 mm outside in 20 mm boards.
  const result cube = companion({"closed", "--qts", "0.35", "--vas", "3", "--fs", "25", "--vb", "1",
                                 "--driver-displacement", "1L", "--bracing", "10", "--ratio",
                                 "1:1:1", "--wall", "20", "--to", "400"});
  ASSERT_EQ(cube.status, 0) << cube.err;
  EXPECT_NE(cube.out.find("# design 1 volume: net 1.00 cu ft (28.32 L) + driver 0.04 cu ft "
                          "(1.00 L) + bracing 10.0% 0.10 cu ft (2.83 L) = gross 1.14 cu ft "
                          "(32.15 L)\n"),
            std::string::npos)
      << cube.out;
  EXPECT_NE(cube.out.find("# design 1 inside: 318.0 mm x 318.0 mm x 318.0 mm"), std::string::npos);
  EXPECT_NE(cube.out.find("# design 1 outside: 358.0 mm x 358.0 mm x 358.0 mm, in boards 20.0 mm"),
            std::string::npos);
  EXPECT_NE(cube.out.find("front and back 2 of 358.0 mm x 358.0 mm, over the edges of every "
                          "other board; sides 2 of 358.0 mm x 318.0 mm, over the ends of the top "
                          "and bottom; top and bottom 2 of 318.0 mm x 318.0 mm"),
            std::string::npos);
  EXPECT_EQ(cube.out.find("was not given"), std::string::npos);

  // Lengths in the unit of the first one given, with inches beside them when one was in
  // inches: 1 cu ft is a 12 in cube, and 28316.85 cm^3 / (30 cm x 30.48 cm) = 30.97 cm deep.
  const std::vector<std::string> one_foot = {"closed", "--qts", "0.35", "--vas", "3",  "--fs",
                                             "25",     "--vb",  "1",    "--to",  "400"};
  const auto box_of = [&](std::vector<std::string> more) {
    more.insert(more.begin(), one_foot.begin(), one_foot.end());
    return companion(more);
  };
  const result inches = box_of({"--ratio", "1:1:1", "--wall", "0.75in"});
  EXPECT_NE(inches.out.find("# design 1 inside: 12.00 in x 12.00 in x 12.00 in,"),
            std::string::npos)
      << inches.out;
  const result mixed = box_of({"--height", "30cm", "--width", "12in"});
  EXPECT_NE(mixed.out.find("# design 1 inside: 30.00 cm (11.81 in) x 30.48 cm (12.00 in) x "
                           "30.97 cm (12.19 in),"),
            std::string::npos)
      << mixed.out;

  const std::vector<std::string> vented = {
      "vented", "--qts", "0.4", "--vas", "2", "--fs", "30", "--vent-diameter", "2", "--to", "400"};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), vented.begin(), vented.end());
    return companion(more);
  };
  const result fits = with({"--depth", "300", "--height", "400"});
  ASSERT_EQ(fits.status, 0) << fits.err;
  EXPECT_NE(fits.out.find("depth: they fit\n"), std::string::npos) << fits.out;
  EXPECT_NE(fits.out.find("the driver's displacement was not given and counts as 0"),
            std::string::npos);
  const result tight = with({"--depth", "100", "--height", "400"});
  ASSERT_EQ(tight.status, 0) << tight.err;
  EXPECT_NE(tight.out.find("depth: they do not fit; at this tuning a diameter of "),
            std::string::npos)
      << tight.out;
  EXPECT_NE(tight.out.find("# warning: design 1: its vents do not fit"), std::string::npos);
}

// Where the vents do not fit, what would is worked out, and each suggestion does fit when it
// is asked for, while a little more does not: the diameter 0.01 in wider, one vent more, the
// depth 0.1 mm shallower.
TEST(companion, suggests_vents_and_depths_that_fit) {
  const auto fit_line = [](const std::string& vents, const std::string& depth) {
    const result r =
        companion(words_of("vented --qts 0.38 --vas 42L --fs 32 --height 400 --to 300 " + vents +
                           " --depth " + depth));
    EXPECT_EQ(r.status, 0) << vents << " " << r.err;
    const std::size_t start = r.out.find("# design 1 vents with a diameter of air behind them");
    return start == std::string::npos ? r.out
                                      : r.out.substr(start, r.out.find('\n', start) - start);
  };
  const std::string three = "--vent-diameter 2 --vents 3";
  EXPECT_EQ(fit_line(three, "200"),
            "# design 1 vents with a diameter of air behind them need 465.3 mm of the inside's "
            "200.0 mm depth: they do not fit; at this tuning a diameter of 1.30 in fits; 1 of "
            "these vents fits; or make the inside 465.3 mm deep");
  const struct {
    std::string vents, depth;
    bool fits;
  } asked[] = {
      {"--vent-diameter 1.30 --vents 3", "200", true},
      {"--vent-diameter 1.31 --vents 3", "200", false},
      {"--vent-diameter 2 --vents 1", "200", true},
      {"--vent-diameter 2 --vents 2", "200", false},
      {three, "465.3", true},
      {three, "465.2", false},
  };
  for (const auto& a : asked) {
    const std::string line = fit_line(a.vents, a.depth);
    EXPECT_EQ(line.ends_with(" depth: they fit"), a.fits) << a.vents << " in " << a.depth << "\n"
                                                          << line;
  }
}

// The default range runs from the grid point at or below a quarter of the lowest -3 dB figure
// (the formulas' or the curve's, its first rise included) to the one at or above eight times
// the highest resonance or tuning: 1000 * 2^(k / 24) Hz for the k that the logarithms give.
TEST(companion, tabulates_the_default_range_of_the_designs) {
  const struct {
    const char* args;
    const char *first, *last;
  } cases[] = {
      // 62.39 / 4 = 15.60: k = -145; 79.37 * 8 = 634.96: k = -15.
      {"closed --qts 0.35 --vas 3 --fs 25 --qtc 1", "15.180", "648.420"},
      // 58.41 / 4 = 14.60: k = -147; 178.57 * 8 = 1428.6: k = 13.
      {"closed --qts 0.35 --vas 3 --fs 25 --qtc 0.5,2", "14.328", "1455.653"},
      // 28.13 / 4 = 7.03: k = -171; 30 * 8 = 240: k = -49.
      {"vented --qts 0.4 --vas 2 --fs 30", "6.960", "242.883"},
      // The formulas' 15 Hz, below the curve's first rise at 20.75 Hz and its -3 dB point at
      // 82.13 Hz: 3.75 Hz, k = -194; 42 * 8 = 336: k = -37.
      {"vented --qts 0.38 --vas 0.9888 --fs 42 --f3 15", "3.687", "343.488"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = words_of(c.args);
    args.insert(args.end(), {"--format", "csv"});
    const std::vector<std::string> rows = lines_of(companion(args).out);
    ASSERT_GT(rows.size(), 2u) << c.args;
    EXPECT_EQ(rows[1].substr(0, rows[1].find(',')), c.first) << c.args;
    EXPECT_EQ(rows.back().substr(0, rows.back().find(',')), c.last) << c.args;
  }
}

// The csv format is a table and nothing else, as a spreadsheet reads it: a header of names,
// then rows of as many numbers; the json format holds the same figures and rows.
TEST(companion, writes_csv_and_json_that_readers_take_as_they_are) {
  const std::vector<std::string> design = {"vented", "--qts", "0.38", "--vas", "0.9888", "--fs",
                                           "42",     "--f3",  "15",   "--vb",  "2"};
  const auto run_as = [&](const char* format) {
    std::vector<std::string> args = design;
    args.insert(args.end(), {"--format", format});
    return companion(args);
  };
  const result csv = run_as("csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> rows = lines_of(csv.out);
  const auto fields = [](const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    for (std::string field; std::getline(in, field, ',');) out.push_back(field);
    return out;
  };
  const std::vector<std::string> header = fields(rows[0]);
  EXPECT_EQ(header[0], "frequency_hz");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> values = fields(rows[i]);
    ASSERT_EQ(values.size(), header.size()) << rows[i];
    for (const std::string& v : values) {
      std::size_t used = 0;
      std::stod(v, &used);
      EXPECT_EQ(used, v.size()) << v;
    }
  }

  const result text = run_as("text");
  const result json = run_as("json");
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["columns"].get<std::vector<std::string>>(), header);
  ASSERT_EQ(doc["rows"].size(), rows.size() - 1);
  // The rows hold the table's numbers.
  EXPECT_EQ(nlohmann::json::parse("[" + rows[1] + "]"), doc["rows"][0]);
  ASSERT_EQ(doc["designs"].size(), 2u);
  const nlohmann::json& sag = doc["designs"][0];
  EXPECT_EQ(sag["formulas"]["f3_hz"], 15.0);
  EXPECT_TRUE(sag["tuned_fb_hz"].is_null());
  const auto figure = [](const nlohmann::json& value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", value.get<double>());
    return std::string(digits);
  };
  EXPECT_NE(
      text.out.find("# design 1 curve, the level without the voice coil's inductance: -3 dB at " +
                    figure(sag["curve"]["minus_3db_hz"]) + " Hz"),
      std::string::npos);
  EXPECT_NE(text.out.find("first -3 dB at " + figure(sag["curve"]["dip"]["first_minus_3db_hz"]) +
                          " Hz, then a dip to"),
            std::string::npos);
  EXPECT_EQ(doc["driver"]["qts"], 0.38);
}

// A design that cannot be built, or whose figures mean little, keeps the conversation's
// figures and gets a warning in words; the csv format, which has no comment lines, puts the
// warning on standard error.
TEST(companion, warns_of_designs_that_cannot_be_built_or_mean_little) {
  const struct {
    const char* args;
    const char*
        figures;  // a line as the conversation prints it, a figure behind the warning, or ""
    const char* warning;
  } cases[] = {
      {"closed --qts 0.35 --vas 3 --fs 25 --qtc 0.3", "# Vb = -13.69 cu ft\n",
       "it cannot be built: a Qtc of 0.3 needs a box of negative volume; with Qts 0.35 in an "
       "unfilled box it must lie above 0.3382, the Qtc of a box of infinite volume"},
      // A volume too small for 32 bits is that, not a Qtc outside its bounds.
      {"closed --qts 0.35 --vas 1e-45 --fs 25 --qtc 0.707", "",
       "it cannot be built: its volume comes out 0 in the conversation's 32-bit figures, from a "
       "Vas of 1.401e-45 cu ft too small for them"},
      {"closed --qts 0.35 --vas 3 --fs 25 --qtc 12", "# Fc = -",
       "it cannot be built: no box reaches a Qtc of 12; in an unfilled box it must lie below "
       "the box's loss Q of 10"},
      {"vented --qts 0.9 --vas 2 --fs 30", "# The Q is too high for a vented box.\n",
       "a Qts of 0.9 is above 0.8, too high for a vented box: its formulas' figures mean little"},
      {"vented --qts 0.4 --vas 2 --fs 30 --fb 200", "",
       "it is tuned to 200.00 Hz, 6.67 times Fs: so far from the driver's resonance the box's "
       "model means little"},
      {"vented --qts 0.4 --vas 2 --fs 30 --vent-diameter 0.5", "",
       "its vents are too narrow for its tuning: a vent of 0.50 in comes out -0.07 in long; give "
       "a wider --vent-diameter or more --vents"},
      // c / (2 (L + 0.74 D)) = 343 / (2 (82.8 + 0.74 x 50.8) mm) = 1425 Hz, below the top.
      {"vented --qts 0.4 --vas 2 --fs 30 --vent-diameter 2 --to 2000",
       "first pipe resonance 1425.0 Hz\n",
       "its vents resonate as pipes at 1425.0 Hz, inside the table's range, where the box's model "
       "does not hold"},
      // The speed goes with the drive: 2.83^2 / 5.6 = 1.43 W gives 29.31 m/s at its peak, so
      // 17 m/s comes at 1.43 x (17 / 29.31)^2 = 0.48 W.
      {"vented --qes 0.42 --qms 4 --vas 1.5 --fs 32 --re 5.6 --vent-diameter 1 --to 300",
       "peak vent air speed 29.31 m/s",
       "its vents reach their speed limit at 0.48 W, below the 1.43 W of the drive: give wider or "
       "more vents"},
  };
  for (const auto& c : cases) {
    const result text = companion(words_of(c.args));
    EXPECT_EQ(text.status, 0) << c.args << "\n" << text.err;
    EXPECT_NE(text.out.find(c.figures), std::string::npos) << c.args;
    EXPECT_NE(text.out.find(std::string("# warning: design 1: ") + c.warning + "\n"),
              std::string::npos)
        << c.args << "\n"
        << text.out.substr(0, 1500);
    std::vector<std::string> args = words_of(c.args);
    args.insert(args.end(), {"--format", "csv"});
    const result csv = companion(args);
    EXPECT_EQ(csv.err, std::string("ovantic-response: warning: design 1: ") + c.warning + "\n")
        << c.args;
    EXPECT_EQ(csv.out.rfind("frequency_hz", 0), 0u) << c.args;
  }
  // The same vents with the pipe resonance above the table, and at a drive they can take.
  for (const char* args : {"vented --qts 0.4 --vas 2 --fs 30 --vent-diameter 2 --to 1000",
                           "vented --qes 0.42 --qms 4 --vas 1.5 --fs 32 --re 5.6 --vent-diameter 1 "
                           "--to 300 --drive 1"}) {
    const result quiet = companion(words_of(args));
    EXPECT_EQ(quiet.status, 0) << args << "\n" << quiet.err;
    EXPECT_EQ(quiet.out.find("# warning"), std::string::npos) << args << "\n" << quiet.out;
  }
}

// Designs are numbered as the command line gives them, whatever their options; the text's
// comment ties each column's number to its design.
TEST(companion, numbers_the_designs_in_command_line_order) {
  const result r = companion({"closed", "--qts", "0.35", "--vas", "3", "--fs", "25", "--vb", "1",
                              "--qtc", "0.707", "--vb", "2", "--to", "300"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("#   N = 1: closed, Vb 1.00 cu ft"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("#   N = 2: closed, Vb 0.81 cu ft, Qtc 0.707"), std::string::npos);
  EXPECT_NE(r.out.find("#   N = 3: closed, Vb 2.00 cu ft"), std::string::npos);
}

// "--svg -" writes the picture alone to standard output; a file named "-" is "./-".
TEST(companion, writes_the_picture_alone_to_standard_output) {
  const std::vector<std::string> design = {"closed", "--qts", "0.35",  "--vas", "3",
                                           "--fs",   "25",    "--qtc", "1"};
  std::vector<std::string> args = design;
  args.insert(args.end(), {"--svg", "-"});
  const result r = companion(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
  EXPECT_EQ(r.out.substr(r.out.size() - 7), "</svg>\n");
  EXPECT_EQ(r.out.find("frequency_hz"), std::string::npos);
}

}  // namespace
