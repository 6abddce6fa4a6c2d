// The figures read off a response curve: its half-power point and its peak.
#ifndef OVANTIC_ENGINE_CURVE_FIGURES_H_
#define OVANTIC_ENGINE_CURVE_FIGURES_H_

#include <optional>

#include "acoustics/transfer.h"

namespace ovantic {

// The least rise above 0 dB that is a peak, in every figure: half the last digit that a level
// prints with. Below it, a curve that approaches 0 dB from below and one maximally flat that
// rounding leaves a few units in the last place above it both have none.
inline constexpr double least_peak_db = 0.0005;

// 20 log10 of the half-power magnitude, about -3.0103 dB.
double half_power_db();

// A sag of the curve below half power above its first rise to it.
struct curve_dip {
  double first_rise_hz = 0.0;  // where the curve first rose to half power
  double from_hz = 0.0;        // where it falls below half power again
  double to_hz = 0.0;          // where it rises to stay: the curve's -3 dB point
  double depth_db = 0.0;       // its lowest level in between
  double at_hz = 0.0;          // and where
};

// What a curve shows: the frequency above which its level stays within half power of the
// pass band (its last rise to half power), a dip below half power before that, and its
// highest level if that rises to a peak (least_peak_db).
struct curve_figures {
  std::optional<double> minus_3db_hz;
  std::optional<curve_dip> dip;
  std::optional<double> peak_db;
  double peak_hz = 0.0;
  // Every level on the way was finite.
  bool finite = true;
};

// Scans the model from 12 octaves below to 12 octaves above its f0, 8 points an octave, and
// refines the crossings, the dip's lowest point and the peak between the scan points.
curve_figures read_curve(const high_pass& model);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_CURVE_FIGURES_H_
