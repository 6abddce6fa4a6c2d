#include "shell/float_chars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace ovantic {
namespace {

// The text, or value_too_large where it does not fit.
std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (text.size() > static_cast<std::size_t>(last - first)) {
    return {last, std::errc::value_too_large};
  }
  std::copy(text.begin(), text.end(), first);
  return {first + text.size(), std::errc()};
}

// printf's %.*f, %.*e or %.*g of `value`.
std::string printed(char conversion, int precision, double value) {
  const auto print = [&](char* out, std::size_t size) {
    switch (conversion) {
      case 'f':
        return std::snprintf(out, size, "%.*f", precision, value);
      case 'e':
        return std::snprintf(out, size, "%.*e", precision, value);
      default:
        return std::snprintf(out, size, "%.*g", precision, value);
    }
  };
  const int size = print(nullptr, 0);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  print(text.data(), text.size() + 1);
  return text;
}

// A value that is not finite, or zero, as to_chars writes it; empty for any other value.
std::string special(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0) return std::signbit(value) ? "-0" : "0";
  return {};
}

// A finite value other than zero as the fewest significant digits that read back as it:
// d1 d2 ... times 10^(exponent - count + 1), d1 not zero.
struct shortest_digits {
  bool negative = false;
  std::string digits;
  int exponent = 0;  // of the first digit
};

template <typename number>
bool reads_back(const std::string& text, number value) {
  if constexpr (std::is_same_v<number, float>) {
    return std::strtof(text.c_str(), nullptr) == value;
  } else {
    return std::strtod(text.c_str(), nullptr) == value;
  }
}

shortest_digits parsed(const std::string& text) {
  shortest_digits d;
  std::size_t at = 0;
  if (text[at] == '-') {
    d.negative = true;
    ++at;
  }
  const std::size_t e = text.find('e');
  for (std::size_t i = at; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  d.exponent = std::atoi(text.c_str() + e + 1);
  return d;
}

std::string text_of(const shortest_digits& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
  return out;
}

// The decimal one unit of its last digit further from zero (`up`) or nearer to it, of as
// many digits; false where nearer would lose the first digit.
bool step(shortest_digits& d, bool up) {
  std::size_t i = d.digits.size();
  while (i-- > 0) {
    char& c = d.digits[i];
    if (up ? c != '9' : c != '0') {
      c = static_cast<char>(up ? c + 1 : c - 1);
      return up || i != 0 || c != '0';
    }
    c = up ? '0' : '9';
  }
  if (!up) return false;
  d.digits.insert(d.digits.begin(), '1');  // 9.99 up is 10.00: 1.000 times ten
  d.digits.pop_back();
  ++d.exponent;
  return true;
}

// The fewest digits that read back as the value, and of those the nearest to it: the
// correctly rounded decimal of each length in turn, from one digit up, or where that does
// not read back its neighbour, which may where the value is a power of two and the values
// below it lie closer than those above (the C library's printf and strtod are exact).
template <typename number>
shortest_digits digits_of(number value) {
  constexpr int most = std::is_same_v<number, float> ? 9 : 17;
  shortest_digits d;
  for (int precision = 0; precision < most; ++precision) {
    d = parsed(printed('e', precision, static_cast<double>(value)));
    if (reads_back(text_of(d), value)) break;
    shortest_digits up = d, down = d;
    if (step(up, true) && reads_back(text_of(up), value)) {
      d = up;
      break;
    }
    if (step(down, false) && reads_back(text_of(down), value)) {
      d = down;
      break;
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string fixed_form(const shortest_digits& d, double value) {
  // A whole number is written in full, every digit of its exact value.
  if (d.exponent >= static_cast<int>(d.digits.size()) - 1) return printed('f', 0, value);
  std::string out = d.negative ? "-" : "";
  if (d.exponent < 0) {
    const int zeros = -d.exponent - 1;
    out += "0.";
    out.append(static_cast<std::size_t>(zeros), '0');
    out += d.digits;
  } else {
    // A whole number was written above: the point falls inside the digits.
    const int whole = d.exponent + 1;
    out += d.digits.substr(0, static_cast<std::size_t>(whole));
    out += '.';
    out += d.digits.substr(static_cast<std::size_t>(whole));
  }
  return out;
}

std::string scientific_form(const shortest_digits& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out += d.digits.substr(1);
  }
  const int size = d.exponent < 0 ? -d.exponent : d.exponent;
  out += d.exponent < 0 ? "e-" : "e+";
  if (size < 10) out += '0';
  out += std::to_string(size);
  return out;
}

template <typename number>
std::string shortest_text(number value, std::chars_format format) {
  if (std::string s = special(static_cast<double>(value)); !s.empty()) {
    if (format == std::chars_format::scientific && std::isfinite(value)) s += "e+00";
    return s;
  }
  const shortest_digits d = digits_of(value);
  if (format == std::chars_format::fixed) return fixed_form(d, static_cast<double>(value));
  if (format == std::chars_format::scientific) return scientific_form(d);
  // The shorter of the two, the fixed one on a tie.
  std::string fixed = fixed_form(d, static_cast<double>(value)), scientific = scientific_form(d);
  return scientific.size() < fixed.size() ? scientific : fixed;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Whether [p, last) starts with `word`, of any case.
bool starts_with_word(const char* p, const char* last, const char* word) {
  for (; *word != '\0'; ++p, ++word) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

}  // namespace

std::to_chars_result portable_shortest_chars(char* first, char* last, double value) {
  return put(first, last, shortest_text(value, std::chars_format::general));
}

std::to_chars_result portable_shortest_chars(char* first, char* last, float value) {
  return put(first, last, shortest_text(value, std::chars_format::general));
}

std::to_chars_result portable_chars(char* first, char* last, double value,
                                    std::chars_format format) {
  return put(first, last, shortest_text(value, format));
}

std::to_chars_result portable_chars(char* first, char* last, float value,
                                    std::chars_format format) {
  return put(first, last, shortest_text(value, format));
}

std::to_chars_result portable_chars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
  const char conversion = format == std::chars_format::fixed        ? 'f'
                          : format == std::chars_format::scientific ? 'e'
                                                                    : 'g';
  return put(first, last, printed(conversion, precision, value));
}

std::from_chars_result portable_from_chars(const char* first, const char* last, double& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = p;
  if (starts_with_word(p, last, "inf")) {
    end = p + (starts_with_word(p, last, "infinity") ? 8 : 3);
  } else if (starts_with_word(p, last, "nan")) {
    end = p + 3;
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last &&
             (is_digit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) {
        ++q;
      }
      if (q != last && *q == ')') end = q + 1;
    }
  } else {
    bool any = false;
    while (end != last && is_digit(*end)) {
      ++end;
      any = true;
    }
    if (end != last && *end == '.') {
      ++end;
      while (end != last && is_digit(*end)) {
        ++end;
        any = true;
      }
    }
    if (!any) return {first, std::errc::invalid_argument};
    if (end != last && (*end | 0x20) == 'e') {
      const char* q = end + 1;
      if (q != last && (*q == '+' || *q == '-')) ++q;
      if (q != last && is_digit(*q)) {
        while (q != last && is_digit(*q)) ++q;
        end = q;
      }
    }
  }
  if (starts_with_word(p, last, "nan")) {
    // The plain quiet NaN, of the sign given: a payload in parentheses is read and dropped.
    value = std::copysign(std::numeric_limits<double>::quiet_NaN(), p != first ? -1.0 : 1.0);
    return {end, std::errc()};
  }
  const std::string text(first, end);
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  // Out of range where the text's value has no finite double, or only zero while the text
  // is not zero; a value below the normal ones but not zero is taken.
  if (errno == ERANGE && (std::isinf(read) || read == 0.0))
    return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace ovantic
