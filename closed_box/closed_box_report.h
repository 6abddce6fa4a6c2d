// The figure lines of a closed-box design, as the conversation prints them and the companion
// repeats them behind its comment mark: one writer, so that the two cannot drift apart.
#ifndef OVANTIC_CLOSED_BOX_CLOSED_BOX_REPORT_H_
#define OVANTIC_CLOSED_BOX_CLOSED_BOX_REPORT_H_

#include <string_view>

#include "closed_box/closed_box_calc.h"

namespace ovantic {

// Writes "Vb = ... cu ft", "Qtc = ...", "Fc = ... Hz", "F3 = ... Hz" and "Ripple = ... dB",
// each behind `prefix` and ended by a line end. `out` is anything with write(string_view)
// and write_number(float, decimals): the console, or a text being built; a template, so that
// the conversation's console keeps its inline writes.
template <typename text_out>
void write_closed_box_figures(text_out& out, std::string_view prefix,
                              const closed_box_design& design) {
  const auto line = [&](std::string_view label, float value, int decimals, std::string_view unit) {
    if (!prefix.empty()) out.write(prefix);
    out.write(label);
    out.write_number(value, decimals);
    out.write(unit);
  };
  line("Vb = ", design.vb, 2, " cu ft\n");
  line("Qtc = ", design.qtc, 3, "\n");
  line("Fc = ", design.fc, 2, " Hz\n");
  line("F3 = ", design.f3, 2, " Hz\n");
  line("Ripple = ", design.ripple, 3, " dB\n");
}

}  // namespace ovantic

#endif  // OVANTIC_CLOSED_BOX_CLOSED_BOX_REPORT_H_
