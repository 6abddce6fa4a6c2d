// One figure line of a design's report, as the conversation prints it and the companion
// repeats it behind its comment mark.
#ifndef OVANTIC_SHELL_FIGURE_LINE_H_
#define OVANTIC_SHELL_FIGURE_LINE_H_

#include <string_view>

namespace ovantic {

// `label`, the value with `decimals` digits, `unit` (which ends the line), after the output's
// own line start: nothing for the console, the comment mark for the companion. `out` is
// anything with line_start(), write(string_view) and write_number(float, decimals); a
// template, and always inlined, so that the console copies each literal text with its
// length known where it is written, as it does a prompt.
template <typename text_out>
[[gnu::always_inline]] inline void write_figure_line(text_out& out, std::string_view label,
                                                     float value, int decimals,
                                                     std::string_view unit) {
  out.line_start();
  out.write(label);
  out.write_number(value, decimals);
  out.write(unit);
}

}  // namespace ovantic

#endif  // OVANTIC_SHELL_FIGURE_LINE_H_
