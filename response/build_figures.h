// From a design's net volume to a box to cut: its gross volume with the allowances, the
// inside's dimensions, the outside and the boards of a butt-jointed box, and whether its
// vents fit, with what would fit where they do not.
#ifndef OVANTIC_RESPONSE_BUILD_FIGURES_H_
#define OVANTIC_RESPONSE_BUILD_FIGURES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "acoustics/box.h"
#include "response/designs.h"
#include "response/grid.h"
#include "response/limit_figures.h"
#include "response/request.h"

namespace ovantic {

// Whether a straight vent on the baffle, with a diameter of air behind its inner end, fits
// the inside's depth, and what would fit where it does not.
struct vent_fit {
  double depth_needed = 0.0;  // m: the vent's length and one diameter
  bool fits = false;
  std::optional<float> largest_diameter;  // inches: the widest vent that fits at this tuning
  std::optional<int> fewer_vents;         // the most vents of this diameter that fit, fewer
};

struct design_build {
  gross_volume volume;  // m^3
  cut_list box;         // the inside, the outside and the boards
  std::optional<vent_fit> fit;
  std::vector<std::string> warnings;  // each in words, without "warning: design N"
};

// The build of `design`, which has a response, design number `number`. Throws a usage error, naming
// the values, where the inside's dimensions cannot hold the design's gross volume or the boards are
// too thick for it.
design_build build_for(const response_request& request, const response_design& design,
                       std::size_t number);

// What a design's vents do wrong over the table's range, each in words: a pipe resonance
// inside it, a speed limit reached below the drive. Nothing for a design without vents or
// with vents too narrow for its tuning, which has its own warning.
std::vector<std::string> vent_warnings(const response_request& request,
                                       const response_design& design, const grid_range& range,
                                       const std::optional<limit_figures>& limits);

// The design's '# ' lines of its build, lengths in the unit of the first length given.
std::string build_lines(std::size_t number, const design_build& build,
                        const build_request& settings);

// A length in the build's unit, with inches alongside where inches were given: "378.2 mm".
std::string length_text(double metres, const build_request& settings);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_BUILD_FIGURES_H_
