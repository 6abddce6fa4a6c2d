// The picture of a table: the level of each design against frequency on a logarithmic axis,
// and below it the group delay, as a standalone SVG 1.1 document.
#ifndef OVANTIC_RESPONSE_PLOT_H_
#define OVANTIC_RESPONSE_PLOT_H_

#include <span>
#include <string>
#include <string_view>

#include "acoustics/transfer.h"
#include "response/curve_figures.h"

namespace ovantic {

struct plot_curve {
  std::string legend;
  high_pass model;
  curve_figures figures;
};

// The document, from `from_hz` to `to_hz` (0 < from < to). Each curve is sampled at its own
// model a few times per horizontal pixel, so the picture is as smooth for one point per
// octave as for a thousand, and its size does not depend on the table's. Each design has
// its own colour, a legend line and a mark at its -3 dB point when that lies in the range.
std::string response_svg(std::string_view title, double from_hz, double to_hz,
                         std::span<const plot_curve> curves);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_PLOT_H_
