#include "acoustics/vents.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "acoustics/units.h"

namespace ovantic {
namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The air beyond a vent's two ends that moves with it, per metre of its diameter.
constexpr double end_correction_per_diameter = 0.74;

// A size that a figure can be worked out from: finite and not negative.
bool usable(double x) {
  return std::isfinite(x) && x >= 0.0;
}

// The area of `count` circles of diameter `d`; the inputs are usable.
double circles(int count, double d) {
  return static_cast<double>(count) * std::numbers::pi * d * d / 4.0;
}

}  // namespace

double vent_area(int count, double diameter) {
  if (count < 0 || !usable(diameter)) {
    return not_a_number;
  }
  return circles(count, diameter);
}

double vent_pipe_resonance(double diameter, double length) {
  if (!usable(diameter) || !usable(length)) {
    return not_a_number;
  }
  const double acoustic_length = length + end_correction_per_diameter * diameter;
  if (!(acoustic_length > 0.0)) {
    return not_a_number;
  }
  return speed_of_sound / (2.0 * acoustic_length);
}

double vent_displacement(int count, double diameter, double wall, double length) {
  if (count < 0 || !usable(diameter) || !usable(wall) || !usable(length)) {
    return not_a_number;
  }
  return circles(count, diameter + 2.0 * wall) * length;
}

double depth_needed(double diameter, double length) {
  if (!usable(diameter) || !usable(length)) {
    return not_a_number;
  }
  return length + diameter;
}

bool vent_fits(double diameter, double length, double depth) {
  // The NaN of a bad diameter or length compares false.
  return usable(depth) && depth_needed(diameter, length) <= depth;
}

}  // namespace ovantic
