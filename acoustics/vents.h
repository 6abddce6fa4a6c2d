// Round vents through the baffle: their open area, their first pipe resonance, the room they
// take inside the box, whether they fit its depth, and the search for the widest vent that does.
//
// Lengths are in metres, areas in square metres, volumes in cubic metres and frequencies in
// hertz. A figure is worked out only from inputs that are finite and not negative: any other
// input gives NaN, and a question gives false, so that a negative diameter, a usage error, never
// passes for a vent of positive area. Inputs so large that a figure overflows give infinity.
#ifndef OVANTIC_ACOUSTICS_VENTS_H_
#define OVANTIC_ACOUSTICS_VENTS_H_

#include <cmath>
#include <concepts>
#include <optional>

namespace ovantic {

// The open area of `count` equal round vents of inner diameter `diameter`: count pi D^2 / 4.
// No vents have no area; NaN for a negative count or a bad diameter.
double vent_area(int count, double diameter);

// The first resonance of a vent as a pipe open at both ends, c / (2 (L + 0.74 D)): the 0.74 D
// stands for the air that moves with the vent beyond its two ends. NaN unless L + 0.74 D > 0.
double vent_pipe_resonance(double diameter, double length);

// The room that `count` vents of inner diameter `diameter`, wall `wall` and length `length`
// take inside the box: count pi (D + 2 wall)^2 / 4 L. NaN for a negative or bad input.
double vent_displacement(int count, double diameter, double wall, double length);

// L + D: the internal depth that a straight vent on the baffle needs, with one diameter of clear
// air behind its inner end so that the box's back wall does not choke it.
double depth_needed(double diameter, double length);

// Whether a straight vent on the baffle fits a box of internal depth `depth`: L + D <= depth.
// False for a negative or bad input.
bool vent_fits(double diameter, double length, double depth);

// The default tolerance of the search below: a nanometre, in metres.
inline constexpr double fit_search_tolerance = 1e-9;
// Enough halvings to narrow any finite bracket down to neighbouring doubles, so that the search
// ends whatever its tolerance.
inline constexpr int fit_search_max_halvings = 2200;

// The largest d in [lo, hi] with length(d) + d <= depth(d, length(d)): the widest vent that,
// at the length `length` gives it, fits the internal depth of the box that vents of diameter d
// and that length make (their own volume is part of the box's; a box of fixed size ignores
// both). Requires length(d) + d - depth(d, length(d)) to rise with d over the bracket, as it
// does for a length at a fixed tuning, k d^2 - 0.74 d with k > 0 and d > 0, in a box whose depth
// grows more slowly than that.
// Gives hi when the whole bracket fits; nothing when lo does not fit or the bracket is not
// finite with lo <= hi; otherwise a d that fits, within `tolerance` below the largest (a
// tolerance that is not positive, or NaN, narrows to neighbouring doubles). A NaN length or
// depth does not fit.
template <std::invocable<double> Length, std::invocable<double, double> Depth>
std::optional<double> largest_fitting_diameter(const Length& length, const Depth& depth, double lo,
                                               double hi, double tolerance = fit_search_tolerance) {
  const auto fits = [&](double d) {
    const double l = static_cast<double>(length(d));
    return l + d <= static_cast<double>(depth(d, l));
  };
  if (!(std::isfinite(lo) && std::isfinite(hi) && lo <= hi) || !fits(lo)) {
    return std::nullopt;
  }
  if (fits(hi)) {
    return hi;
  }
  // lo fits and hi does not, at every step.
  for (int i = 0; i < fit_search_max_halvings && !(hi - lo <= tolerance); ++i) {
    const double mid = 0.5 * lo + 0.5 * hi;  // cannot overflow, unlike (lo + hi) / 2
    if (!(lo < mid && mid < hi)) {
      break;
    }
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_VENTS_H_
