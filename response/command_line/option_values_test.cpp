#include "response/command_line/option_values.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <string>

#include "response/common/response_error.h"
#include "shell/byte_stream.h"
#include "shell/console.h"

namespace ovantic {
namespace {

// The float the conversation holds for the same typed text.
float as_conversation_reads(const std::string& text) {
  memory_source in(text);
  null_sink out;
  console con(in, out, false);
  float value = 0.0f;
  con.read_number(value);
  return value;
}

TEST(parse_quantity, holds_the_value_that_the_conversation_holds) {
  const char* texts[] = {
      "0.35",
      "3.0",
      "25",
      "+2",
      "1e-3",
      ".5",
      "5.",
      "3.4e38",
      "1.4e-45",
      // Above the midpoint of two floats, but only beyond double precision: the conversation
      // rounds to double first, then to float, and so does the option.
      "1.000000059604644775390625000000001",
      "0.70710678118654752440084436210484903928483593768847",
  };
  for (const char* t : texts) {
    EXPECT_EQ(parse_quantity("--qts", t), as_conversation_reads(t)) << t;
  }
  EXPECT_EQ(parse_quantity("--qts", "1.000000059604644775390625000000001"), 1.0f);
}

TEST(parse_quantity, names_the_option_and_the_text_of_a_bad_value) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"0,35", "--ql: '0,35' is not a number"},
      {"1.5x", "--ql: '1.5x' is not a number"},
      {"1.5 L", "--ql: '1.5 L' takes no unit: write the number alone"},
      {"", "--ql: '' is not a number"},
      {" 1", "--ql: ' 1' is not a number"},
      {"0x10", "--ql: '0x10' is not a number"},
      {"++1", "--ql: '++1' is not a number"},
      {"inf", "--ql: 'inf' is not a finite number"},
      {"nan", "--ql: 'nan' is not a finite number"},
      {"1e39", "--ql: '1e39' is out of range"},
      {"1e400", "--ql: '1e400' is out of range"},
      {"0", "--ql: '0' is not above zero"},
      {"-0", "--ql: '-0' is not above zero"},
      {"-2", "--ql: '-2' is not above zero"},
      {"-1e-320", "--ql: '-1e-320' is not above zero"},
      // Above zero, but a float zero: beyond the 32-bit range, as 1e39 is.
      {"1e-50", "--ql: '1e-50' is out of range"},
      {"1e-320", "--ql: '1e-320' is out of range"},
      {"+1e-320", "--ql: '+1e-320' is out of range"},
      {"\x01\xff", "--ql: '\\x01\\xff' is not a number"},
      {"1111111111111111111111111111111111111111111x",
       "--ql: '1111111111111111111111111111111111111111...' is not a number"},
  };
  for (const auto& c : cases) {
    try {
      parse_quantity("--ql", c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const response_error& e) {
      EXPECT_EQ(e.status, status_usage);
      EXPECT_EQ(e.message, c.message);
    }
  }
}

// A plus sign as every number option takes it.
TEST(parse_points_per_octave, takes_whole_numbers_from_1_to_1000) {
  EXPECT_EQ(parse_points_per_octave("1"), 1);
  EXPECT_EQ(parse_points_per_octave("1000"), 1000);
  EXPECT_EQ(parse_points_per_octave("+5"), 5);
  EXPECT_EQ(parse_points_per_octave("+1000"), 1000);
  const struct {
    const char* text;
    const char* what;
  } cases[] = {
      {"0", "is not between 1 and 1000"},
      {"+0", "is not between 1 and 1000"},
      {"1001", "is not between 1 and 1000"},
      {"-3", "is not between 1 and 1000"},
      {"99999999999999999999", "is not between 1 and 1000"},
      {"24.0", "is not a whole number"},
      {"", "is not a whole number"},
      {"+", "is not a whole number"},
      {"++5", "is not a whole number"},
      {"+-5", "is not a whole number"},
      {" 5", "is not a whole number"},
  };
  for (const auto& c : cases) {
    try {
      parse_points_per_octave(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const response_error& e) {
      EXPECT_EQ(e.message, std::string("--points-per-octave: '") + c.text + "' " + c.what);
    }
  }
}

// A path stays whole in a message, past the length at which other texts are cut, and on
// one line.
TEST(quoted_path, escapes_control_bytes_and_keeps_a_long_path_whole) {
  const std::string long_path = "/tmp/" + std::string(200, 'd') + "/response.svg";
  EXPECT_EQ(quoted_path(long_path), "'" + long_path + "'");
  EXPECT_EQ(quoted_path("a\nb\tc\x1b[2J.svg"), "'a\\x0ab\\x09c\\x1b[2J.svg'");
  EXPECT_EQ(quoted_path(std::string(5000, 'p')).size(), 2 + PATH_MAX + 3u);
}

}  // namespace
}  // namespace ovantic
