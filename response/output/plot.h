// The picture of a table as a standalone SVG 1.1 document: panels stacked one above the
// other over one logarithmic frequency axis, the level panel on top, and a legend.
#ifndef OVANTIC_RESPONSE_OUTPUT_PLOT_H_
#define OVANTIC_RESPONSE_OUTPUT_PLOT_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovantic {

// A design as the legend names it, and its -3 dB point for the mark on the level panel.
struct plot_design {
  std::string legend;
  std::optional<double> minus_3db_hz;
};

// A horizontal line drawn across a panel at `value`, such as -3 dB or a limit.
struct plot_line {
  double value;
  std::string label;
};

// How a panel's value axis is chosen from its values.
enum class plot_scale {
  decibels,   // a grid of 3 dB steps above the highest value, at most 48 dB deep
  from_zero,  // from 0 to a round value above the highest
  spread,     // from a round value below the lowest to one above the highest
};

// Where something about a design's curve changes, at `hz`, and what it is from there up: the
// limit that sets the maximum level, say.
struct plot_change {
  double hz;
  std::string label;
};

// One panel: a curve for each design that has one, at the frequencies of plot_frequencies.
struct plot_panel {
  std::string title;  // "Level (dB)"
  plot_scale scale = plot_scale::from_zero;
  // One entry a design, in the order of the designs; an empty one draws no curve.
  std::vector<std::vector<double>> values;
  std::vector<plot_line> lines;
  bool half_power_marks = false;  // the designs' -3 dB marks go on this panel's first line
  // One entry a design: where its curve changes, each marked by a line in its colour and
  // named, the first at the panel's left.
  std::vector<std::vector<plot_change>> changes = {};
  // Further curves of each design, thin in its colour: through the chain ahead of its
  // driver (dashed), and at the loudest flat input without that chain (dotted); an empty
  // entry, or none, draws nothing.
  std::vector<std::vector<double>> through_eq = {};
  std::vector<std::vector<double>> flat_without_eq = {};
  // The gain on the value axis (dB) read again at the right as a power factor, 10^(dB/10).
  bool power_axis = false;
};

// The frequencies at which the panels' values are given, from `from_hz` to `to_hz`
// (0 < from < to): a few a horizontal pixel, so that the picture is as smooth for one
// point an octave as for a thousand and its size does not depend on the table's.
std::vector<double> plot_frequencies(double from_hz, double to_hz);

// The document. Each design has its own colour and dash pattern, which tell the designs
// apart in grey print too, and a legend row; where a panel has thin curves, a row below
// says what they are.
std::string response_svg(std::string_view title, double from_hz, double to_hz,
                         std::span<const plot_design> designs, std::span<const plot_panel> panels);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_PLOT_H_
