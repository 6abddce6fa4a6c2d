#include "response/output/fixed_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "response/common/quoting.h"
#include "shell/float_chars.h"
#include "shell/number_format.h"

namespace ovantic {

namespace {

// The common case without the general conversion, for a table's hundred thousand numbers:
// below 2^40, the scaled value, its whole part and its fraction are exact or correctly
// rounded, and rounding is monotonic, so a fraction clearly off one half rounds as the
// exact value does. Yields false, writing nothing, for a value near a half and for others.
bool append_short_fixed(std::string& out, double value, int decimals) {
  static constexpr double scales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
  if (decimals < 0 || decimals > 4) return false;
  const double scaled = std::fabs(value) * scales[decimals];
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (!(scaled < 1099511627776.0) || !(std::fabs(fraction - 0.5) > 0.001)) return false;
  auto digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  // A value that prints as zero has no sign.
  const bool negative = value < 0.0 && digits != 0;
  char text[32];
  char* p = text + sizeof text;
  for (int i = 0; i < decimals; ++i) {
    *--p = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + digits % 10);
    digits /= 10;
  } while (digits > 0);
  if (negative) *--p = '-';
  out.append(p, static_cast<std::size_t>(text + sizeof text - p));
  return true;
}

}  // namespace

namespace {

void append_plain_fixed(std::string& out, double value, int decimals) {
  if (append_short_fixed(out, value, decimals)) return;
  char text[400];  // below 1e15 with the table's 340 decimals at most
  const auto [end, error] =
      float_to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    out += "nan";
    return;
  }
  // A value that prints as zero has no sign: its digits say so.
  const char* start = text;
  if (*start == '-' && end[-1] == '0') {
    bool zero = true;
    for (const char* p = start + 1; p < end && zero; ++p) zero = *p == '0' || *p == '.';
    if (zero) ++start;
  }
  out.append(start, static_cast<std::size_t>(end - start));
}

}  // namespace

void append_fixed(std::string& out, double value, int decimals, int exponent_digits) {
  if (beyond_fixed(value)) {
    out += exponent_form(value, exponent_digits);
    return;
  }
  append_plain_fixed(out, value, decimals);
}

void append_column_value(std::string& out, double value, int decimals) {
  if (std::fabs(value) >= 1e15 && beyond_fixed(value)) {
    out += exponent_form(value);
    return;
  }
  append_plain_fixed(out, value, decimals);
}

std::string fixed_text(double value, int decimals) {
  std::string text;
  append_fixed(text, value, decimals);
  return text;
}

std::string frequency_figure(double hz) {
  return fixed_text(hz, 2);
}

std::string conversation_fixed(float value, int decimals) {
  char text[fixed_buffer_size];
  return {text, format_fixed(value, decimals, text)};
}

std::string conversation_figure(float value, int decimals) {
  const auto wide = static_cast<double>(value);
  if (beyond_fixed(wide)) return exponent_form(wide);
  std::string text = conversation_fixed(value, decimals);
  if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace ovantic
