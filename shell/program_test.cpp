#include "shell/program.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/arithmetic_stop.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// With standard output and standard error in one sink, the order of the two shows: the
// domain message and the stop message are written at once, the collected output after them.
TEST(run_program, writes_the_stop_message_before_the_pending_output) {
  memory_source in("c w 0.35 2.5 28 1 -1.5 n\n");
  string_sink both;
  EXPECT_EQ(run_program(in, both, both, false), 131);
  const std::string messages =
      "sqrt: DOMAIN error\n\nrun-time error M6103: MATH\n- floating-point error: divide by 0\n";
  EXPECT_EQ(both.text.substr(0, messages.size()), messages);
  const std::string output = both.text.substr(messages.size());
  EXPECT_EQ(output.substr(0, 10), "\x1a\tOVANTIC\n");
  EXPECT_TRUE(output.ends_with("Do you want a filled enclosure [Y/N]?  ")) << output;
}

// The end of input at any reply inside a conversation, a word or a number, ends the program
// with status 1 and writes nothing after the question; at the main menu it ends with 0, and
// the closing pause ends at once, so that the menu is written once more.
TEST(run_program, ends_at_the_end_of_input_as_the_reply_it_meets_says) {
  const std::string menu =
      "\x1a\tOVANTIC\n\n\t\tV]ented Box Design\n\t\tC]losed Box Design\n\t\tE]nd Program\n\n"
      "\tEnter Choice [V,C,E]:  ";
  const struct {
    const char* input;
    int status;
    std::string last;  // what the output ends with
  } cases[] = {
      {"x", 0, "Invalid choice: x\n" + menu},                                  // the menu choice
      {"c", 1, "\tEnter driver name: "},                                       // the name
      {"v w", 1, "\tEnter Qts: "},                                             // a number
      {"c w 0.35 3 25", 1, "Enter choice [1,2]:  "},                           // the design choice
      {"c w 0.35 3 25 2 1", 1, "Do you want a filled enclosure [Y/N]?  "},     // a yes/no
      {"v w 0.4 2 30 n n y 2\n\n\x1a y", 1, "Change vent diameter (Y/N)?  "},  // at the byte 0x1a
      {"c w 0.35 3 25 2 1 n y", 0, "\nEnter y to return " + menu},             // the closing pause
  };
  for (const auto& c : cases) {
    memory_source in(c.input);
    string_sink out, errors;
    EXPECT_EQ(run_program(in, out, errors, false), c.status) << c.input;
    EXPECT_TRUE(out.text.ends_with(c.last)) << c.input << "\n" << out.text;
    EXPECT_EQ(errors.text, "") << c.input;
  }
}

// At a terminal the output is the same but for one line end more when, and only when, the
// input ended: not after the end choice, the halt or an arithmetic stop.
TEST(run_program, ends_with_a_line_end_at_a_terminal_only_at_the_end_of_input) {
  static const struct {
    const char* input;
    int status;
    bool input_ended;
  } cases[] = {
      {"e\n", 0, false},
      {"x e", 0, false},
      {"c w 0.35 3 25 3\n", 1, false},          // the halt
      {"c w 0.35 2.5 28 2 5 y\n", 131, false},  // an arithmetic stop
      {"", 0, true},
      {"x\n\x1a"
       "e",
       0, true},
      {"c w 0.35", 1, true},
      {"v w 0.4 2 30 n n y 2 n y", 0, true},  // after the return pause, at the menu
  };
  for (const auto& c : cases) {
    memory_source batch_in(c.input), terminal_in(c.input, 3);
    string_sink batch_out, terminal_out, errors;
    EXPECT_EQ(run_program(batch_in, batch_out, errors, false), c.status) << c.input;
    EXPECT_EQ(run_program(terminal_in, terminal_out, errors, true), c.status) << c.input;
    EXPECT_EQ(terminal_out.text, batch_out.text + (c.input_ended ? "\n" : "")) << c.input;
  }
}

TEST(arithmetic_stop, writes_the_stop_message_and_yields_the_status) {
  static const struct {
    fp_condition condition;
    const char* message;
    int status;
  } cases[] = {
      {fp_condition::invalid_operation,
       "\nrun-time error M6101: MATH\n- floating-point error: invalid\n", 129},
      {fp_condition::division_by_zero,
       "\nrun-time error M6103: MATH\n- floating-point error: divide by 0\n", 131},
      {fp_condition::overflow, "\nrun-time error M6104: MATH\n- floating-point error: overflow\n",
       132},
  };
  for (const auto& c : cases) {
    string_sink errors;
    EXPECT_EQ(arithmetic_stop(c.condition, errors), c.status);
    EXPECT_EQ(errors.text, c.message);
  }
}

}  // namespace
}  // namespace ovantic
