// The figure lines of a closed-box design, as the conversation prints them and the companion
// repeats them behind its comment mark: one writer, so that the two cannot drift apart.
#ifndef OVANTIC_CLOSED_BOX_CLOSED_BOX_REPORT_H_
#define OVANTIC_CLOSED_BOX_CLOSED_BOX_REPORT_H_

#include <string_view>

#include "closed_box/closed_box_calc.h"
#include "shell/figure_line.h"

namespace ovantic {

// Writes "Vb = ... cu ft", "Qtc = ...", "Fc = ... Hz", "F3 = ... Hz" and "Ripple = ... dB",
// each a line. `out` is anything with line_start(), write(string_view) and
// write_number(float, decimals): the console, or a text being built; a template, so that the
// conversation's console keeps its inline writes.
template <typename text_out>
void write_closed_box_figures(text_out& out, const closed_box_design& design) {
  write_figure_line(out, "Vb = ", design.vb, 2, " cu ft\n");
  write_figure_line(out, "Qtc = ", design.qtc, 3, "\n");
  write_figure_line(out, "Fc = ", design.fc, 2, " Hz\n");
  write_figure_line(out, "F3 = ", design.f3, 2, " Hz\n");
  write_figure_line(out, "Ripple = ", design.ripple, 3, " dB\n");
}

}  // namespace ovantic

#endif  // OVANTIC_CLOSED_BOX_CLOSED_BOX_REPORT_H_
