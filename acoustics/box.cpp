/*
 * Carries a design from net volume to cut list as plain arithmetic with no shared state. The gross
 * figure goes to either way of finding internal dimensions, and those go with a wall thickness to
 * the cut list, whose panels give the wood volume. The steps that return an optional test the
 * computed sizes as well as the inputs, so overflow or underflow ends as nullopt rather than as a
 * box.
 */
#include "acoustics/box.h"

#include <algorithm>
#include <cmath>

namespace ovantic {
namespace {

// A size that a box can be made of.
bool positive(double x) {
  // The comparison alone would let infinity through; NaN fails both tests.
  return std::isfinite(x) && x > 0.0;
}

// An allowance that can be added to a volume.
bool not_negative(double x) {
  return std::isfinite(x) && x >= 0.0;
}

bool all_positive(const box_dimensions& d) {
  return positive(d.height) && positive(d.width) && positive(d.depth);
}

std::optional<box_dimensions> if_all_positive(const box_dimensions& d) {
  return all_positive(d) ? std::optional<box_dimensions>(d) : std::nullopt;
}

// The external dimensions: the wall on both sides in each direction.
box_dimensions outside(const box_dimensions& internal, double wall) {
  return {internal.height + 2.0 * wall, internal.width + 2.0 * wall, internal.depth + 2.0 * wall};
}

panel rectangles(double length, double width) {
  return {length, width, 2};
}

double wood_of(const panel& p, double wall) {
  return static_cast<double>(p.count) * p.length * p.width * wall;
}

}  // namespace

std::optional<gross_volume> gross_volume_for(double net, const volume_allowances& allowances) {
  if (!positive(net) || !not_negative(allowances.driver_displacement) ||
      !not_negative(allowances.vents) || !not_negative(allowances.bracing_percent)) {
    return std::nullopt;
  }
  gross_volume v{};
  v.net = net;
  v.driver = allowances.driver_displacement;
  v.vents = allowances.vents;
  v.bracing = net * allowances.bracing_percent / 100.0;
  v.gross = v.net + v.driver + v.vents + v.bracing;
  // Finite inputs can still overflow: a net of 1e308 with 1000 % bracing multiplies to infinity.
  if (!std::isfinite(v.bracing) || !std::isfinite(v.gross)) {
    return std::nullopt;
  }
  return v;
}

std::optional<box_dimensions> dimensions_for_ratio(double volume, const box_ratio& ratio) {
  if (!positive(volume) || !positive(ratio.height) || !positive(ratio.width) ||
      !positive(ratio.depth)) {
    return std::nullopt;
  }
  // Each dimension is its part of the ratio times the edge of the cube of volume / (h w d).
  const double scale = std::cbrt(volume / (ratio.height * ratio.width * ratio.depth));
  // Valid parts can still spoil the scale: 1e200 x 1e200 x 1 overflows to infinity, so the scale
  // and all three sizes become zero.
  return if_all_positive({ratio.height * scale, ratio.width * scale, ratio.depth * scale});
}

std::optional<box_dimensions> dimensions_from_two(double volume, const two_dimensions& given) {
  const int count = static_cast<int>(given.height.has_value()) +
                    static_cast<int>(given.width.has_value()) +
                    static_cast<int>(given.depth.has_value());
  if (count != 2 || !positive(volume)) {
    return std::nullopt;
  }
  // A given dimension that is not positive stays in the box and fails the last check.
  box_dimensions d{given.height.value_or(0.0), given.width.value_or(0.0),
                   given.depth.value_or(0.0)};
  // Exactly one size is missing here, so its 0.0 placeholder is replaced and never divided by:
  // 0.06 m^3 with width 0.3 and depth 0.4 gives height 0.5.
  if (!given.height.has_value()) {
    d.height = volume / (d.width * d.depth);
  } else if (!given.width.has_value()) {
    d.width = volume / (d.height * d.depth);
  } else {
    d.depth = volume / (d.height * d.width);
  }
  return if_all_positive(d);
}

// The order matters: all_positive runs first, so std::min never compares a NaN. The last test
// catches external sizes that overflow although the internal ones are finite.
bool wall_makes_sense(const box_dimensions& internal, double wall) {
  return all_positive(internal) && positive(wall) &&
         wall <= std::min({internal.height, internal.width, internal.depth}) &&
         all_positive(outside(internal, wall));
}

std::optional<cut_list> cut_list_for(const box_dimensions& internal, double wall) {
  if (!wall_makes_sense(internal, wall)) {
    return std::nullopt;
  }
  const box_dimensions external = outside(internal, wall);
  return cut_list{internal,
                  external,
                  wall,
                  rectangles(external.width, external.height),
                  rectangles(external.height, internal.depth),
                  rectangles(internal.width, internal.depth)};
}

double wood_volume(const cut_list& cuts) {
  return wood_of(cuts.front_back, cuts.wall) + wood_of(cuts.sides, cuts.wall) +
         wood_of(cuts.top_bottom, cuts.wall);
}

}  // namespace ovantic
