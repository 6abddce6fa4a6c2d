// From a design's net volume to a box that can be cut: the gross volume with its allowances,
// the internal dimensions for that volume, and the external dimensions and cut list of a
// butt-jointed box.
//
// Lengths are in metres and volumes in cubic metres. Each function needs sizes that are finite
// and positive (an allowance may be zero); from a negative, zero or non-finite size, or from
// figures whose result overflows or underflows to zero, it gives std::nullopt and the caller
// reports a usage error.
#ifndef OVANTIC_ACOUSTICS_BOX_H_
#define OVANTIC_ACOUSTICS_BOX_H_

#include <optional>

namespace ovantic {

// What the box holds besides its net air, each added to the net volume.
struct volume_allowances {
  double driver_displacement = 0.0;  // m^3: the driver's own body inside the box
  double vents = 0.0;                // m^3: the vents' own volume (vent_displacement)
  double bracing_percent = 0.0;      // the bracing's volume, as a percentage of the net volume
};

// A gross volume and the figures it is made of, for the caller to print each.
struct gross_volume {
  double net;      // m^3
  double driver;   // m^3
  double vents;    // m^3
  double bracing;  // m^3: net * bracing_percent / 100
  double gross;    // m^3: net + driver + vents + bracing, summed in that order
};

// The gross volume of a box whose net volume is `net`. Nothing unless net is finite and
// positive and each allowance finite and not negative.
std::optional<gross_volume> gross_volume_for(double net, const volume_allowances& allowances);

// A box's three sizes in metres: height and width on the baffle, depth from front to back.
struct box_dimensions {
  double height;
  double width;
  double depth;
};

// The proportions height : width : depth, any three positive figures. The default is a commonly
// cited ratio that spreads the box's standing waves.
struct box_ratio {
  double height = 1.59;
  double width = 1.0;
  double depth = 1.26;
};

// The internal dimensions in the proportions `ratio` that hold `volume`. Nothing unless the
// volume and each part of the ratio are finite and positive.
std::optional<box_dimensions> dimensions_for_ratio(double volume, const box_ratio& ratio = {});

// Two of the three internal dimensions, as a builder fixes them (a baffle's width, a shelf's
// depth).
struct two_dimensions {
  std::optional<double> height;
  std::optional<double> width;
  std::optional<double> depth;
};

// The internal dimensions that hold `volume` with the two given: the third is volume / (a b).
// Nothing unless exactly two are given, they and the volume are finite and positive, and so is
// the third.
std::optional<box_dimensions> dimensions_from_two(double volume, const two_dimensions& given);

// Whether a wall of thickness `wall` makes sense for a box of these internal dimensions: it is
// finite and positive, no thicker than the smallest of them, and the box outside it is finite.
// A wall thicker than the box is narrow inside is more likely a slip of units than a box.
bool wall_makes_sense(const box_dimensions& internal, double wall);

// `count` rectangles of board as thick as the wall.
struct panel {
  double length;  // m
  double width;   // m
  int count;
};

// The panels of a butt-jointed box. The front and back cover the edges of every other panel,
// and the sides cover the ends of the top and bottom.
struct cut_list {
  box_dimensions internal;
  box_dimensions external;  // internal + 2 walls in each direction
  double wall;              // m
  panel front_back;         // 2, external width x external height
  panel sides;              // 2, external height x internal depth
  panel top_bottom;         // 2, internal width x internal depth
};

// The cut list of a box of internal dimensions `internal` and wall `wall`. Nothing unless the
// dimensions are finite and positive and the wall makes sense for them (wall_makes_sense).
std::optional<cut_list> cut_list_for(const box_dimensions& internal, double wall);

// The wood of all the panels of `cuts` (m^3): with the internal volume, the external volume.
double wood_volume(const cut_list& cuts);

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_BOX_H_
