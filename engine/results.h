// What the engine works out for a study: every design with the figures read off its curve,
// its circuit and its build, and the range of the table.
#ifndef OVANTIC_ENGINE_RESULTS_H_
#define OVANTIC_ENGINE_RESULTS_H_

#include <optional>
#include <vector>

#include "engine/build_figures.h"
#include "engine/curve_figures.h"
#include "engine/design.h"
#include "engine/eq_figures.h"
#include "engine/grid.h"
#include "engine/limit_figures.h"
#include "engine/optimise.h"
#include "engine/study.h"

namespace ovantic {

// One design and what its curve, its circuit and its build show: no figures for a design
// without a response, no limit figures for one without a circuit, no build unless the study
// asks for one.
struct design_result {
  design d;
  std::optional<curve_figures> curve;
  std::optional<limit_figures> limits;
  std::optional<design_build> build;
  std::vector<design_warning> range_warnings;  // once the range and the limits are known
  // Where the circuit gives the maximum level: the most the design plays over its passband,
  // from its F3 (of its SPL, with the coil's inductance) to the study's band top; or the
  // rule its curve breaks, where it has no such passband.
  std::optional<passband_figures> passband;
  std::optional<search_rule> passband_broken;
  // Where the design's vents do not fit its box or reach their speed limit below the drive:
  // whether that is so, and the vents of the usual set (or its own) that do both, if any.
  bool vents_fail = false;
  std::optional<vent_set> working_vents;
  // Of a design with a chain, and of a level wanted where the circuit gives the maximum.
  std::optional<eq_figures> eq;
  std::optional<target_figures> target;
};

struct study_results {
  std::vector<design_warning> driver_warnings;  // of the driver itself
  std::vector<design_result> designs;           // in order, numbered from 1
  grid_range range;
};

// Throws a study_error for the first row of `range` (and in it the first design) at which
// a design's response is not finite.
void require_finite_responses(const std::vector<design_result>& designs, const grid_range& range);

// Works out everything the study asks for. Throws a study_error where it cannot: nothing
// is half done.
study_results work_out(const study& s);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_RESULTS_H_
