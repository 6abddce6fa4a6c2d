/*
 * Turns text and numbers into the pieces that messages are made of. Text goes byte by byte through
 * printable, and the quoting functions add single quotes and differ only in their length limit.
 * Numbers are first put to beyond_fixed: those outside the plain range go to exponent_form, the
 * rest are written as fixed decimals. bound_text rounds its value inward first, then leaves the
 * writing to significant.
 */
#include "response/common/quoting.h"

#include <limits.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "shell/float_chars.h"

namespace ovantic {

// `longest` counts bytes of the input, not of the result: an escaped byte takes four characters,
// so a newline becomes \x0a.
std::string printable(std::string_view text, std::size_t longest) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      constexpr const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xf];
    }
  }
  if (text.size() > longest) out += "...";
  return out;
}

namespace {

std::string quoted_to(std::string_view text, std::size_t longest) {
  std::string out = "'";
  out += printable(text, longest);
  out += '\'';
  return out;
}

}  // namespace

std::string quoted(std::string_view text) {
  return quoted_to(text, 40);
}

std::string quoted_path(std::string_view path) {
  return quoted_to(path, PATH_MAX);
}

bool beyond_fixed(double value) {
  const double size = std::fabs(value);
  // Zero, infinity and NaN give false, so callers deal with them afterwards.
  return std::isfinite(value) && size != 0.0 && (size < 1e-4 || size >= 1e15);
}

std::string exponent_form(double value, int digits) {
  char text[40];
  // The precision counts digits after the point, one fewer than the significant digits: 4 gives 3,
  // as in 2.500e-07.
  const auto end = float_to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                  digits > 1 ? digits - 1 : 0);
  return {text, static_cast<std::size_t>(end.ptr - text)};
}

namespace {

// The shortest fixed text that reads back as `value`, for one below 1e15: at most a few
// dozen characters.
template <typename number>
std::string shortest_fixed(number value) {
  const auto wide = static_cast<double>(value);
  if (beyond_fixed(wide)) return exponent_form(wide);
  if (value == 0) return "0";  // and -0
  char text[64];
  // Written from `value`, not `wide`: 0.1f gives "0.1", where its double would give
  // 0.10000000149011612.
  return {text, float_to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr};
}

}  // namespace

std::string shortest(float value) {
  return shortest_fixed(value);
}

std::string shortest(double value) {
  return shortest_fixed(value);
}

std::string significant(double value, int digits) {
  if (beyond_fixed(value)) return exponent_form(value);
  if (value == 0.0) return "0";
  char text[64];
  // Infinity and NaN must leave here, as their logarithm has no int value.
  if (!std::isfinite(value)) {
    return {text, float_to_chars(text, text + sizeof text, value).ptr};
  }
  // Decimals for `digits` significant digits; the whole part in full.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // For 0.384146 and 3 digits the magnitude is -1, which gives 3 decimals: 0.384.
  const int decimals = std::max(0, digits - 1 - magnitude);
  const auto end =
      float_to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string out(text, static_cast<std::size_t>(end.ptr - text));
  // Zeros are dropped only after a point, so 100 keeps its own; 1.000 becomes "1." and then "1".
  if (out.find('.') != std::string::npos) {
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

std::string bound_text(double value, bound_side side) {
  constexpr int digits = 4;
  if (!(value > 0.0) || !std::isfinite(value)) return significant(value, digits);
  // Brings four digits before the point: 0.33816 becomes 3381.6, and as an upper bound 3381, so
  // 0.3381.
  const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(value)));
  // A hair's room either way, so that a bound that is a round number stays as it is.
  const double scaled = value * scale;
  const double rounded =
      side == bound_side::lower ? std::ceil(scaled - 1e-9) : std::floor(scaled + 1e-9);
  return significant(rounded / scale, digits);
}

}  // namespace ovantic
