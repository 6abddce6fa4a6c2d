// The figures read off a response curve: its half-power point and its peak.
#ifndef OVANTIC_RESPONSE_CURVE_FIGURES_H_
#define OVANTIC_RESPONSE_CURVE_FIGURES_H_

#include <cstddef>
#include <optional>
#include <string>

#include "acoustics/transfer.h"

namespace ovantic {

// Digits after the point of the frequencies in the curve figures, in the lines and in the
// picture's legend; the peak's level has the table's level digits.
inline constexpr int figure_frequency_decimals = 2;

// 20 log10 of the half-power magnitude, about -3.0103 dB.
double half_power_db();

// What a curve shows: where its level first rises to half power on the way up from far
// below f0, and its highest level if that is above 0 dB.
struct curve_figures {
  std::optional<double> minus_3db_hz;
  std::optional<double> peak_db;
  double peak_hz = 0.0;
  // Every level on the way was finite.
  bool finite = true;
};

// Scans the model from 12 octaves below to 12 octaves above its f0 and refines the
// crossing and the peak between the scan points.
curve_figures read_curve(const high_pass& model);

// "# design N curve: -3 dB at F Hz, peak P dB at F Hz\n" (or "no peak").
std::string curve_line(std::size_t number, const curve_figures& figures);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_CURVE_FIGURES_H_
