#include "response/fixed_text.h"

#include <charconv>

#include "shell/number_format.h"

namespace ovantic {

void append_fixed(std::string& out, double value, int decimals) {
  char text[400];  // the largest double in fixed notation with a few decimals
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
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

std::string fixed_text(double value, int decimals) {
  std::string text;
  append_fixed(text, value, decimals);
  return text;
}

std::string conversation_fixed(float value, int decimals) {
  char text[fixed_buffer_size];
  return {text, format_fixed(value, decimals, text)};
}

}  // namespace ovantic
