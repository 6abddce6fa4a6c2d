#include "shell/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "shell/arithmetic.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// A console on `input`, fed `chunk` bytes at a time so that block boundaries fall anywhere.
struct fixture {
  explicit fixture(std::string_view text, std::size_t chunk = 1 << 16)
      : input(text), source(input, chunk), con(source, sink, false) {}
  std::string next_word() {
    const auto w = con.read_word();
    return w ? std::string(w->text()) : "<end>";
  }
  std::string input;
  memory_source source;
  string_sink sink;
  console con;
};

TEST(read_number, takes_the_number_pattern_and_leaves_the_rest_pending) {
  static const struct {
    const char* input;
    number_read result;
    float quantity;  // the quantity starts at 7
    const char* pending;
  } cases[] = {
      {"-3", number_read::number, -3.0f, "<end>"},
      {"+4 x", number_read::number, 4.0f, "x"},
      {".5", number_read::number, 0.5f, "<end>"},
      {"5.", number_read::number, 5.0f, "<end>"},
      {"1e3", number_read::number, 1000.0f, "<end>"},
      {"1E-2", number_read::number, 0.01f, "<end>"},
      {"2.5x", number_read::number, 2.5f, "x"},
      {"3,5", number_read::number, 3.0f, ",5"},
      {"abc", number_read::no_number, 7.0f, "abc"},
      {"-", number_read::no_number, 7.0f, "<end>"},  // the sign is dropped
      {"- 4", number_read::no_number, 7.0f, "4"},
      {"-x", number_read::no_number, 7.0f, "x"},
      {".", number_read::no_number, 7.0f, "<end>"},
      {"e5", number_read::no_number, 7.0f, "e5"},  // no exponent without a digit before it
      {"1e", number_read::number, 1.0f, "<end>"},  // an exponent without digits counts as none
      {"1e+", number_read::number, 1.0f, "<end>"},
      {"1e+y", number_read::number, 1.0f, "y"},
      {"1.5e2.5", number_read::number, 150.0f, ".5"},
      {"0.8", number_read::number, 0.8f, "<end>"},
      {"\r\n\t\v\f 12\r\nnext", number_read::number, 12.0f, "next"},
      {"  \n\n", number_read::end_of_input, 7.0f, "<end>"},
      {"\x1a"
       "5",
       number_read::end_of_input, 7.0f, "<end>"},
      {"5\x1a"
       "5",
       number_read::number, 5.0f, "<end>"},
      {"000.000", number_read::number, 0.0f, "<end>"},
      {"1e-50", number_read::number, 0.0f, "<end>"},   // too small for 32 bits
      {"1e-400", number_read::number, 0.0f, "<end>"},  // too small for a double: 0, not inf
      {"-1e-99999999999999999999", number_read::number, -0.0f, "<end>"},
      {"1e-42", number_read::number, 1e-42f, "<end>"},  // a subnormal float
      {"1e400", number_read::number, std::numeric_limits<float>::infinity(), "<end>"},
      {"-1e400", number_read::number, -std::numeric_limits<float>::infinity(), "<end>"},
      {"1e99999999999999999999999", number_read::number, std::numeric_limits<float>::infinity(),
       "<end>"},
      {"3.4028235e38", number_read::number, std::numeric_limits<float>::max(), "<end>"},
  };
  for (const auto& c : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 16}) {
      fixture f(c.input, chunk);
      float quantity = 7.0f;
      EXPECT_EQ(f.con.read_number(quantity), c.result) << c.input;
      EXPECT_EQ(quantity, c.quantity) << c.input;
      EXPECT_EQ(f.next_word(), c.pending) << c.input;
    }
  }
}

TEST(read_number, keeps_the_sign_of_zero) {
  fixture f("-0");
  float quantity = 7.0f;
  f.con.read_number(quantity);
  EXPECT_TRUE(quantity == 0.0f && std::signbit(quantity));
}

TEST(read_number, stops_with_overflow_beyond_the_float_range) {
  for (const char* input : {"1e39", "-1e39", "3.5e38", "1.7e308"}) {
    fixture f(input);
    float quantity = 7.0f;
    try {
      f.con.read_number(quantity);
      ADD_FAILURE() << input << " was stored";
    } catch (const arithmetic_fault& fault) {
      EXPECT_EQ(fault.condition, fp_condition::overflow) << input;
    }
    EXPECT_EQ(quantity, 7.0f);
  }
}

TEST(read_number, rounds_long_replies_correctly) {
  // A reply goes to the nearest double, then to the nearest float. 1 + 2^-24 + 2^-53 is
  // halfway between the double 1 + 2^-24 (itself halfway between the floats 1 and 1 + 2^-23,
  // so it goes to 1) and the next double up (which goes to 1 + 2^-23). Which way the reply
  // goes is decided by the digits after the kept ones: any non-zero one rounds up, only
  // zeros leave the tie, which goes to the even double.
  const std::string halfway = "1.00000005960464488641292746251565404236316680908203125";
  static const struct {
    std::string input;
    float quantity;
  } cases[] = {
      {std::string(5000, '0') + "12.5", 12.5f},
      {"0." + std::string(5000, '0') + "1e5002", 10.0f},
      {"1" + std::string(3000, '0') + "e-3000", 1.0f},
      {halfway + std::string(2000, '0') + "1", 1.0000001f},
      {halfway + std::string(2000, '0'), 1.0f},
      {"-" + halfway + std::string(900, '0') + "3", -1.0000001f},
  };
  for (const auto& c : cases) {
    fixture f(c.input, 7);
    float quantity = 7.0f;
    EXPECT_EQ(f.con.read_number(quantity), number_read::number);
    EXPECT_EQ(quantity, c.quantity) << c.input.substr(0, 60);
    EXPECT_EQ(f.next_word(), "<end>");
  }
}

TEST(read_number, reads_16_to_18_digits_exactly) {
  // The double nearest each reply lies on or just beside the midpoint between two floats,
  // so that a reply rounded twice on its way to the double (its digits as an integer rounded
  // to a double, then scaled by a power of ten) or rounded straight to a float lands on the
  // other float of the two.
  static const struct {
    const char* input;
    float quantity;
  } cases[] = {
      {"93.86864852905273", 0x1.77798p+6f},    // 16 digits
      {"847.43527221679685", 0x1.a7b7b8p+9f},  // 17
      {"28.3571939468383792", 0x1.c5b71p+4f},  // 18
  };
  for (const auto& c : cases) {
    fixture f(c.input);
    float quantity = 7.0f;
    f.con.read_number(quantity);
    EXPECT_EQ(quantity, c.quantity) << c.input;
  }
}

TEST(read_number, reads_long_replies_on_a_float_rounding_boundary_exactly) {
  // A midpoint between two floats, of 73 digits, is a double: it and the same digits with the
  // last one less or one more all go to that double first, then to the even float of the two,
  // above it or below. The midpoint between that double and the next one up, of 102 digits,
  // is a tie that goes to the even double, the float midpoint; one more in its last digit
  // takes it to the next double, and so to the float above.
  static const struct {
    std::string exact;
    float one_less, at, one_more;
  } cases[] = {
      // (2^24 + 3) * 2^-94, between the floats (2^23 + 1) * 2^-93 and (2^23 + 2) * 2^-93.
      {"8.470330987155941415025891397315264963463476988181355409324169158935546875e-22",
       0x1.000004p-70f, 0x1.000004p-70f, 0x1.000004p-70f},
      // (2^24 + 5) * 2^-94, between (2^23 + 2) * 2^-93 and (2^23 + 3) * 2^-93.
      {"8.470331996897900097921002324327828525429850969885592348873615264892578125e-22",
       0x1.000004p-70f, 0x1.000004p-70f, 0x1.000004p-70f},
      // (2^24 + 5) * 2^-94 + 2^-123, halfway to the next double.
      {"8.4703319968979010383164829821578349004190807476821346038060606825625953320013650227338075"
       "6378173828125e-22",
       0x1.000004p-70f, 0x1.000004p-70f, 0x1.000006p-70f},
  };
  for (const auto& c : cases) {
    const std::size_t last = c.exact.find('e') - 1;
    for (const int change : {-1, 0, 1}) {
      std::string input = c.exact;
      input[last] = static_cast<char>(input[last] + change);
      fixture f(input, 7);
      float quantity = 7.0f;
      f.con.read_number(quantity);
      EXPECT_EQ(quantity, change < 0 ? c.one_less : change == 0 ? c.at : c.one_more) << input;
    }
  }
}

TEST(read_number, converts_short_replies_as_the_general_conversion_does) {
  // Short replies take a quicker path than long ones; both must give the same value.
  for (const char* digits : {"1", "7", "25", "12345", "999999999999999", "100000000000001",
                             "123456789012345", "4503599627370497", "30000000000000003"}) {
    // Up to 3e36: within the float range.
    for (int exponent = -30; exponent <= 20; ++exponent) {
      char forms[3][64];
      std::snprintf(forms[0], sizeof forms[0], "%se%d", digits, exponent);
      std::snprintf(forms[1], sizeof forms[1], "0.00%se%d", digits, exponent);
      std::snprintf(forms[2], sizeof forms[2], "%c.%se%d", digits[0], digits + 1, exponent);
      for (const char* text : forms) {
        fixture f(text);
        float quantity = 7.0f;
        f.con.read_number(quantity);
        EXPECT_EQ(quantity, static_cast<float>(std::strtod(text, nullptr))) << text;
      }
    }
  }
}

TEST(read_word, consumes_whole_words_and_keeps_21_bytes) {
  const std::string long_word(30, 'n');
  fixture f(" \r\n\tshort\r\n" + long_word + " \x80\xff-byte\n\nlast\x1a" + "never", 3);
  EXPECT_EQ(f.next_word(), "short");
  EXPECT_EQ(f.next_word(), long_word.substr(0, 21));
  EXPECT_EQ(f.next_word(), "\x80\xff-byte");
  EXPECT_EQ(f.next_word(), "last");
  EXPECT_EQ(f.next_word(), "<end>");
  EXPECT_EQ(f.next_word(), "<end>");  // the end of input stays
}

TEST(yes_no, only_a_first_y_is_a_yes) {
  for (const char* reply : {"y", "Y", "yes", "Yes", "yN"}) {
    fixture f(reply);
    EXPECT_TRUE(reply_yes(f.con)) << reply;
  }
  for (const char* reply : {"n", "N", "no", "x", "1", "ok", "\xd9"}) {
    fixture f(reply);
    EXPECT_FALSE(reply_yes(f.con)) << reply;
  }
}

TEST(replies, end_the_program_at_the_end_of_input) {
  fixture f("  \n");
  float quantity = 0.0f;
  EXPECT_THROW(reply_word(f.con), program_end);
  EXPECT_THROW(reply_number(f.con, quantity), program_end);
  // A number reply that is no number is not the end; the next read finds it.
  fixture g("-");
  EXPECT_NO_THROW(reply_number(g.con, quantity));
  EXPECT_THROW(reply_word(g.con), program_end);
}

TEST(wait_for_return, takes_any_word_or_the_end) {
  fixture f("123 next");
  wait_for_return(f.con);
  EXPECT_EQ(f.next_word(), "next");
  wait_for_return(f.con);  // at the end of input it returns at once
  f.con.flush();
  EXPECT_EQ(f.sink.text, "\nEnter y to return \nEnter y to return ");
}

TEST(write, pads_names_to_twenty_and_never_cuts) {
  static const struct {
    std::string name;
    std::string field;
  } cases[] = {
      {"abc", "abc" + std::string(17, ' ')},
      {std::string(19, 'x'), std::string(19, 'x') + " "},
      {std::string(20, 'x'), std::string(20, 'x')},
      {std::string(21, 'x'), std::string(21, 'x')},
      {std::string(30, 'x'), std::string(30, 'x')},
  };
  for (const auto& c : cases) {
    fixture f("");
    f.con.write_name(c.name);
    f.con.flush();
    EXPECT_EQ(f.sink.text, c.field);
  }
}

TEST(write, collects_output_until_flushed_unless_interactive) {
  memory_source source("");
  string_sink collected, shown;
  console batch(source, collected, false), terminal(source, shown, true);
  batch.write("prompt: ");
  terminal.write("prompt: ");
  EXPECT_EQ(collected.text, "");
  EXPECT_EQ(shown.text, "prompt: ");
  // More than a buffer's worth reaches the sink without a flush.
  const std::string block(100000, 'b');
  batch.write(block);
  EXPECT_GE(collected.text.size(), 65536u);
  batch.flush();
  EXPECT_EQ(collected.text, "prompt: " + block);
}

}  // namespace
}  // namespace ovantic
