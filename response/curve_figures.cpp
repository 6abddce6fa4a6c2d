#include "response/curve_figures.h"

#include <cmath>

#include "response/fixed_text.h"
#include "response/table.h"

namespace ovantic {
namespace {

// The scan that the curve figures start from: 8 points per octave over 12 octaves either
// side of f0, far enough for any design whose figures are in the range of the tables. The
// highest point of a curve lies within a step of its highest sample, where the search
// refines it.
constexpr int scan_per_octave = 8;
constexpr int scan_octaves = 12;
constexpr int scan_points = 2 * scan_octaves * scan_per_octave + 1;

double scan_frequency(const high_pass& m, double step) {
  return m.f0 * std::exp2(step / scan_per_octave - scan_octaves);
}

double level_at(const high_pass& m, double step) {
  return level_db(m, scan_frequency(m, step));
}

// The half-power crossing between scan step `below` and the next, by bisection in the scan's
// own steps to 2^-40 of a step.
double crossing_between(const high_pass& m, int below) {
  const double half = half_power_db();
  double low = below, high = below + 1;
  for (int j = 0; j < 40; ++j) {
    const double mid = 0.5 * (low + high);
    (level_at(m, mid) >= half ? high : low) = mid;
  }
  return scan_frequency(m, high);
}

// The highest level between the neighbours of scan step `best`, by golden-section search to
// 0.618^52 of two steps, as its level and frequency; the scan point itself where the search
// finds nothing higher.
void refine_peak(const high_pass& m, int best, double best_level, curve_figures& figures) {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = best > 0 ? best - 1 : 0, b = best < scan_points - 1 ? best + 1 : best;
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double level_c = level_at(m, c), level_d = level_at(m, d);
  for (int j = 0; j < 52; ++j) {
    if (level_c > level_d) {
      b = d;
      d = c;
      level_d = level_c;
      c = b - ratio * (b - a);
      level_c = level_at(m, c);
    } else {
      a = c;
      c = d;
      level_c = level_d;
      d = a + ratio * (b - a);
      level_d = level_at(m, d);
    }
  }
  const double step = 0.5 * (a + b);
  const double level = level_at(m, step);
  figures.peak_db = level > best_level ? level : best_level;
  figures.peak_hz = level > best_level ? scan_frequency(m, step) : scan_frequency(m, best);
}

}  // namespace

double half_power_db() {
  return 10.0 * std::log10(0.5);
}

curve_figures read_curve(const high_pass& m) {
  curve_figures figures;
  const double half = half_power_db();
  int best = 0;
  double best_level = -HUGE_VAL;
  for (int i = 0; i < scan_points; ++i) {
    const double level = level_at(m, i);
    if (!std::isfinite(level)) {
      figures.finite = false;
      return figures;
    }
    if (!figures.minus_3db_hz && level >= half && i > 0) {
      figures.minus_3db_hz = crossing_between(m, i - 1);
    }
    if (level > best_level) {
      best_level = level;
      best = i;
    }
  }
  // A rise that prints as nothing is no rise: what is left of the response's approach to
  // 0 dB after rounding is a few units in the last place.
  constexpr double least_peak_db = 1e-9;
  if (best_level > least_peak_db) refine_peak(m, best, best_level, figures);
  return figures;
}

std::string curve_line(std::size_t number, const curve_figures& figures) {
  std::string line = "# design " + std::to_string(number) + " curve: ";
  if (figures.minus_3db_hz) {
    line += "-3 dB at ";
    append_fixed(line, *figures.minus_3db_hz, figure_frequency_decimals);
    line += " Hz, ";
  } else {
    line += "no -3 dB point, ";
  }
  if (figures.peak_db) {
    line += "peak ";
    append_fixed(line, *figures.peak_db, level_decimals);
    line += " dB at ";
    append_fixed(line, figures.peak_hz, figure_frequency_decimals);
    line += " Hz\n";
  } else {
    line += "no peak\n";
  }
  return line;
}

}  // namespace ovantic
