#include "shell/console.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "shell/arithmetic.h"
#include "shell/float_chars.h"
#include "shell/number_format.h"

namespace ovantic {
namespace {

bool is_white_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// How many significant digits a number reply keeps. Any double is decided by its first 768
// significant digits and whether a non-zero digit follows them, so keeping 800 and a sticky
// digit converts every reply correctly rounded, however long it is.
constexpr std::size_t kept_digits = 800;
// Counts of digits and exponents saturate here: far beyond the double range, far below
// overflow of the counter, whatever the length of the reply.
constexpr int64_t count_limit = int64_t{1} << 40;

int64_t saturated_add(int64_t a, int64_t b) {
  return std::clamp(a + b, -count_limit, count_limit);
}

// Exact powers of ten: every one up to 10^22 is a double.
constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common short reply, 0.<digits> * 10^point with at most 15 digits and none dropped,
// converted without the general routine: its digits make an integer below 2^53 and the
// power of ten is exact, so one multiplication or division rounds it correctly. Yields
// false, leaving `value`, when the reply is not of that kind.
bool exact_double(const char* digits, std::size_t count, bool sticky, int64_t point,
                  double& value) {
  if (sticky || count > 15) return false;
  const int64_t exponent = point - static_cast<int64_t>(count);
  if (exponent < -22 || exponent > 22) return false;
  int64_t integer = 0;
  for (std::size_t i = 0; i < count; ++i) integer = integer * 10 + (digits[i] - '0');
  const auto whole = static_cast<double>(integer);
  value = exponent >= 0 ? whole * powers_of_ten[exponent] : whole / powers_of_ten[-exponent];
  return true;
}

}  // namespace

console::console(byte_source& in, byte_sink& out, bool interactive)
    : in_(in), out_(out), interactive_(interactive) {}

void console::append_in_blocks(const char* data, std::size_t size) {
  while (size > 0) {
    if (out_size_ == out_buffer_.size()) {
      out_.write(out_buffer_.data(), out_size_);
      out_size_ = 0;
    }
    const std::size_t n = std::min(size, out_buffer_.size() - out_size_);
    std::memcpy(out_buffer_.data() + out_size_, data, n);
    out_size_ += n;
    data += n;
    size -= n;
  }
}

void console::write_byte(char byte) {
  append(&byte, 1);
  if (interactive_) flush();
}

void console::write_number(float value, int decimals) {
  char text[fixed_buffer_size];
  append(text, format_fixed(value, decimals, text));
  if (interactive_) flush();
}

void console::write_name(std::string_view name) {
  append(name.data(), name.size());
  static constexpr char blanks[name_field_width + 1] = "                    ";
  if (name.size() < name_field_width) append(blanks, name_field_width - name.size());
  if (interactive_) flush();
}

void console::flush() {
  if (out_size_ > 0) out_.write(out_buffer_.data(), out_size_);
  out_size_ = 0;
}

void console::give_back_input() {
  const std::size_t consumed = in_pos_ + (ended_at_mark_ ? 1 : 0);
  in_.give_back(in_size_ - consumed);
  in_pos_ = in_size_ = 0;
}

bool console::refill() {
  // Whoever waits for the program's output before typing the next reply, a program at the
  // other end of two pipes for one, must see it first; a script whose replies are all there
  // still gets full blocks.
  if (out_size_ > 0 && !in_.ready()) flush();
  in_pos_ = 0;
  in_size_ = in_.read(in_buffer_.data(), in_buffer_.size());
  return in_size_ > 0;
}

std::optional<char> console::peek_at_block_end() {
  if (input_ended_) return std::nullopt;
  if (in_pos_ == in_size_ && !refill()) {
    input_ended_ = true;
    return std::nullopt;
  }
  const char c = in_buffer_[in_pos_];
  // Nothing after this byte is ever read.
  if (c == end_of_input_mark) {
    input_ended_ = ended_at_mark_ = true;
    return std::nullopt;
  }
  return c;
}

void console::skip_white_space() {
  do {
    while (in_pos_ < in_size_ && is_white_space(in_buffer_[in_pos_])) ++in_pos_;
  } while (in_pos_ == in_size_ && peek());
}

std::optional<word> console::read_word() {
  skip_white_space();
  if (!peek()) return std::nullopt;
  word reply;
  // A block at a time: the word's bytes in this block, then the next block while the word
  // runs on to its end.
  do {
    const char* const start = in_buffer_.data() + in_pos_;
    const char* const end = in_buffer_.data() + in_size_;
    const char* stop = start;
    while (stop != end && !is_white_space(*stop) && *stop != end_of_input_mark) ++stop;
    const auto length = static_cast<std::size_t>(stop - start);
    const std::size_t kept = std::min(length, word::capacity - reply.size);
    std::memcpy(reply.bytes.data() + reply.size, start, kept);
    reply.size += kept;
    in_pos_ += length;
  } while (in_pos_ == in_size_ && peek());
  return reply;
}

// The number reply being read, as 0.<digits> * 10^point, with `sticky` standing for dropped
// non-zero digits.
struct number_digits {
  char* digits;  // room for kept_digits
  std::size_t count = 0;
  bool sticky = false;
  int64_t point = 0;
  bool any_digit = false;

  void take_significant(char d) {
    if (count < kept_digits) {
      digits[count++] = d;
    } else if (d != '0') {
      sticky = true;
    }
  }
};

namespace {

// The value of the digits, correctly rounded to double: by one exact operation where it
// can, by the general conversion of "0.<digits>[1]e<point>" otherwise.
double value_of(const number_digits& n) {
  double value = 0.0;
  if (n.count == 0 || exact_double(n.digits, n.count, n.sticky, n.point, value)) return value;
  char text[kept_digits + 32];
  char* p = text;
  *p++ = '0';
  *p++ = '.';
  std::memcpy(p, n.digits, n.count);
  p += n.count;
  if (n.sticky) *p++ = '1';
  *p++ = 'e';
  p = std::to_chars(p, text + sizeof text, n.point).ptr;
  const auto [end, error] = float_from_chars(text, p, value);
  if (error == std::errc::result_out_of_range) {
    // The digits are at least 0.1, so only a large positive exponent overflows.
    value = n.point > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

}  // namespace

inline void console::read_mantissa(number_digits& n) {
  auto c = peek();
  for (; c && is_digit(*c); c = peek()) {
    n.any_digit = true;
    if (n.count > 0 || *c != '0') {
      n.take_significant(*c);
      n.point = saturated_add(n.point, 1);
    }
    take();
  }
  if (!c || *c != '.') return;
  take();
  for (c = peek(); c && is_digit(*c); c = peek()) {
    n.any_digit = true;
    if (n.count > 0 || *c != '0') {
      n.take_significant(*c);
    } else {
      n.point = saturated_add(n.point, -1);
    }
    take();
  }
}

inline void console::read_exponent(number_digits& n) {
  auto c = peek();
  if (!c || (*c != 'e' && *c != 'E')) return;
  take();
  c = peek();
  bool negative = false;
  if (c && (*c == '-' || *c == '+')) {
    negative = *c == '-';
    take();
    c = peek();
  }
  int64_t exponent = 0;
  for (; c && is_digit(*c); c = peek()) {
    exponent = std::min(exponent * 10 + (*c - '0'), count_limit);
    take();
  }
  n.point = saturated_add(n.point, negative ? -exponent : exponent);
}

number_read console::read_number(float& quantity) {
  skip_white_space();
  const auto c = peek();
  if (!c) return number_read::end_of_input;
  const bool negative = *c == '-';
  if (*c == '-' || *c == '+') take();
  char digits[kept_digits];
  number_digits n{digits};
  read_mantissa(n);
  if (!n.any_digit) return number_read::no_number;
  read_exponent(n);
  const double value = value_of(n);
  quantity = store(negative ? -value : value);
  return number_read::number;
}

word reply_word(console& con) {
  auto reply = con.read_word();
  if (!reply) throw program_end{exit_input_ended, true};
  return *reply;
}

void reply_number(console& con, float& quantity) {
  if (con.read_number(quantity) == number_read::end_of_input) {
    throw program_end{exit_input_ended, true};
  }
}

bool is_yes(const word& reply) {
  return reply.first() == 'Y' || reply.first() == 'y';
}

bool reply_yes(console& con) {
  return is_yes(reply_word(con));
}

void wait_for_return(console& con) {
  con.write("\nEnter y to return ");
  con.read_word();
}

}  // namespace ovantic
