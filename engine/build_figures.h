// From a design's net volume to a box to cut: its gross volume with the allowances, the
// inside's dimensions, the outside and the boards of a butt-jointed box, and whether its
// vents fit, with what would fit where they do not; and what its vents do wrong over the
// table's range.
#ifndef OVANTIC_ENGINE_BUILD_FIGURES_H_
#define OVANTIC_ENGINE_BUILD_FIGURES_H_

#include <optional>
#include <span>
#include <vector>

#include "acoustics/box.h"
#include "acoustics/units.h"
#include "engine/design.h"
#include "engine/grid.h"
#include "engine/limit_figures.h"
#include "engine/problems.h"
#include "engine/study.h"

namespace ovantic {

// Whether a straight vent on the baffle, with a diameter of air behind its inner end, fits
// the inside's depth, and what would fit where it does not.
struct vent_fit {
  double depth_needed = 0.0;  // m: the vent's length and one diameter
  bool fits = false;
  std::optional<double> largest_diameter;  // m: the widest vent that fits at this tuning
  std::optional<int> fewer_vents;          // the most vents of this diameter that fit, fewer
};

struct design_build {
  gross_volume volume;  // m^3
  cut_list box;         // the inside, the outside and the boards
  std::optional<vent_fit> fit;
  std::vector<design_warning> warnings;
};

// The inside that holds `gross` m^3 in the build's shape: the two dimensions given, or its
// ratio.
std::optional<box_dimensions> inside_of(const study_build& b, double gross);

// Equal round vents: how many, their inner diameter and their length (m).
struct vent_set {
  int count;
  double diameter;
  double length;
};

// Of `counts` and `diameters` and the design's own vents, the fewest and then the narrowest
// vents that both fit the box's depth (as built, or in the usual ratio) and stay within the
// vents' speed limit at the drive over the table's range, which `limits` read; none where
// no set does, or the design's vents have no length or no speed.
std::optional<vent_set> vents_that_work(const study& s, const design& d,
                                        const limit_figures& limits, std::span<const int> counts,
                                        std::span<const double> diameters);

// The build of design `d`, which has a response, with the build's settings `b`. Throws a
// study_error where no gross volume can be worked out, where the inside's dimensions cannot hold
// it, or where the boards are too thick for it.
design_build build_for(const study_build& b, const design& d);

// What a design does wrong over the table's range at the drive: vents wider than its box's
// inside (as built, or in the usual ratio) or longer than any box, its cone past Xmax, its
// vents' pipe resonance inside the range, their speed limit reached below the drive. Nothing
// else of vents too narrow for their tuning, which have their own warning.
std::vector<design_warning> range_warnings(const study& s, const design& d, const grid_range& range,
                                           const std::optional<limit_figures>& limits,
                                           const std::optional<design_build>& build);

// What cones weigh for their area, from the lightest paper cone to the heaviest subwoofer's:
// 0.03 to 3 g per cm².
inline constexpr double lightest_cone =
    0.03 * kilograms_per_gram / square_metres_per_square_centimetre;  // kg/m^2
inline constexpr double heaviest_cone =
    3.0 * kilograms_per_gram / square_metres_per_square_centimetre;  // kg/m^2

// What makes the driver itself doubtful: a moving mass outside what cones weigh, where its
// cone's area is known.
std::vector<design_warning> driver_warnings(const study_driver& driver);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_BUILD_FIGURES_H_
