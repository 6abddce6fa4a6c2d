// The figure lines of a vented-box design and the warning about a driver's Qts, as the
// conversation prints them and the companion repeats them behind its comment mark: one
// writer, so that the two cannot drift apart. The Qts limit itself is the calculations'.
#ifndef OVANTIC_VENTED_BOX_VENTED_BOX_REPORT_H_
#define OVANTIC_VENTED_BOX_VENTED_BOX_REPORT_H_

#include <string_view>

#include "shell/driver_params.h"
#include "shell/figure_line.h"
#include "vented_box/vented_box_calc.h"

namespace ovantic {

inline constexpr std::string_view qts_too_high_warning = "The Q is too high for a vented box.\n";

// Writes the lines from "Vas:" to "Ripple:", each after the output's own line start
// (nothing for the console, the comment mark for the companion). `out` is anything with
// line_start(), write(string_view) and write_number(float, decimals): the console, or a text
// being built; a template, so that the conversation's console keeps its inline writes.
template <typename text_out>
void write_vented_figures(text_out& out, const driver_params& driver, const vented_design& design) {
  write_figure_line(out, "Vas: ", driver.vas, 2, " cu ft.\n");
  write_figure_line(out, "Fs: ", driver.fs, 2, " Hz\n");
  write_figure_line(out, "Vb: ", design.vb, 2, " cu ft.\n");
  write_figure_line(out, "F3: ", design.f3, 2, " Hz\n");
  write_figure_line(out, "Fb: ", design.fb, 2, " Hz\n");
  write_figure_line(out, "max ref efficiency: ", design.max_eff, 2, " %\n");
  write_figure_line(out, "app ref efficiency: ", design.app_eff, 2, " %\n");
  write_figure_line(out, "Ripple: ", design.ripple, 2, " dB\n");
}

}  // namespace ovantic

#endif  // OVANTIC_VENTED_BOX_VENTED_BOX_REPORT_H_
