// The figures read off a design's chain and a level wanted over the table's range: the
// chain's largest boost and what it costs, where the filtered drive takes the cone, the
// vents or the amplifier past their limits, where the wanted level is beyond the ceiling or
// asks for more than the power limit, and the chain's digital biquads.
#ifndef OVANTIC_ENGINE_EQ_FIGURES_H_
#define OVANTIC_ENGINE_EQ_FIGURES_H_

#include <optional>
#include <vector>

#include "acoustics/filters.h"
#include "acoustics/limits.h"
#include "engine/design.h"
#include "engine/grid.h"
#include "engine/limit_figures.h"

namespace ovantic {

// The rows of the table from one frequency to another, both included.
struct hz_span {
  double from_hz;
  double to_hz;
};

struct eq_figures {
  value_at peak_boost_db;    // the chain's largest gain over the table, in dB
  double peak_power_factor;  // the amplifier's power there over that of the bare drive
  // Where the filtered drive takes the cone past Xmax, the vents past their speed limit and
  // (with an amplifier given) the amplifier past its rating; each empty where the design's
  // circuit gives no such figure.
  std::vector<hz_span> xmax_passed;
  std::vector<hz_span> vent_passed;
  std::vector<hz_span> amplifier_clips;
  // The input power ahead of the chain (W, as V^2/Re) at which the cone first reaches Xmax
  // and the vents their limit over the table, and where: the least over its rows.
  std::optional<value_at> xmax_power_w;
  std::optional<value_at> vent_limit_power_w;
  // Each stage's biquads at the study's sample rate; none for a stage with a frequency at
  // or above half that rate, which no biquad of it realises.
  std::vector<std::optional<std::vector<biquad>>> biquads;
};

// Where a level wanted is beyond the ceiling: the span and its lowest ceiling there.
struct out_of_reach {
  hz_span span;
  value_at lowest_ceiling_db;
  limit_kind limit;  // what sets that ceiling
};

struct target_figures {
  std::vector<out_of_reach> beyond_ceiling;
  // Where the amplifier must deliver more than the power limit (Pe, or the amplifier's
  // rating where lower) for the level wanted, whatever the chain.
  std::vector<hz_span> over_power;
};

// The figures of a design with a chain over `range`; those of the limits where its circuit
// gives the maximum level, the amplifier's where it has one (`amp_w`, its rating). Throws a
// study_error where a row's figures through the chain are not finite.
eq_figures read_eq_figures(const design& d, const grid_range& range, std::optional<double> amp_w,
                           double sample_rate);

// The figures of a level wanted, for a design whose circuit gives the maximum level.
target_figures read_target_figures(const design& d, const grid_range& range);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_EQ_FIGURES_H_
