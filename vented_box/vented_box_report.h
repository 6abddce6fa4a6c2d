// The figure lines of a vented-box design and the warning about a driver's Qts, as the
// conversation prints them and the companion repeats them behind its comment mark: one
// writer and one limit, so that the two cannot drift apart.
#ifndef OVANTIC_VENTED_BOX_VENTED_BOX_REPORT_H_
#define OVANTIC_VENTED_BOX_VENTED_BOX_REPORT_H_

#include <string_view>

#include "shell/driver_params.h"
#include "vented_box/vented_box_calc.h"

namespace ovantic {

// A Qts above this gets a warning. The 32-bit qts is compared in double, so a typed 0.8
// (held as 0.800000011920929) is warned about.
inline constexpr double highest_vented_qts = 0.8;
inline bool qts_too_high_for_vented(float qts) {
  return static_cast<double>(qts) > highest_vented_qts;
}
inline constexpr std::string_view qts_too_high_warning = "The Q is too high for a vented box.\n";

// Writes the lines from "Vas:" to "Ripple:", each behind `prefix` and ended by a line end.
// `out` is anything with write(string_view) and write_number(float, decimals): the console,
// or a text being built; a template, so that the conversation's console keeps its inline
// writes.
template <typename text_out>
void write_vented_figures(text_out& out, std::string_view prefix, const driver_params& driver,
                          const vented_design& design) {
  const auto line = [&](std::string_view label, float value, std::string_view unit) {
    if (!prefix.empty()) out.write(prefix);
    out.write(label);
    out.write_number(value, 2);
    out.write(unit);
  };
  line("Vas: ", driver.vas, " cu ft.\n");
  line("Fs: ", driver.fs, " Hz\n");
  line("Vb: ", design.vb, " cu ft.\n");
  line("F3: ", design.f3, " Hz\n");
  line("Fb: ", design.fb, " Hz\n");
  line("max ref efficiency: ", design.max_eff, " %\n");
  line("app ref efficiency: ", design.app_eff, " %\n");
  line("Ripple: ", design.ripple, " dB\n");
}

}  // namespace ovantic

#endif  // OVANTIC_VENTED_BOX_VENTED_BOX_REPORT_H_
