// A design at one frequency: the one evaluator that every column and every figure of a design
// comes from. The level, phase and group delay are the box's transfer function (without the
// voice coil's inductance); the SPL, excursion, vent speed, maximum level and impedance are
// its circuit at the drive level.
#ifndef OVANTIC_ENGINE_EVALUATE_H_
#define OVANTIC_ENGINE_EVALUATE_H_

#include <limits>

#include "acoustics/limits.h"
#include "acoustics/transfer.h"
#include "engine/design.h"
#include "engine/study.h"

namespace ovantic {

// The circuit columns that `study` allows a design of `group`.
limit_columns available_columns(const study& s, const study_group& group);

// The circuit of a closed or of a vented design of `group`, or nothing when it allows no
// column. A vented design's vents have a speed column only where they have a length.
std::optional<design_circuit> closed_circuit_of(const study& s, const study_group& group,
                                                const closed_circuit& box);
std::optional<design_circuit> vented_circuit_of(const study& s, const study_group& group,
                                                const vented_box& box,
                                                const std::optional<design_vent>& vent);

// The circuit's values at `f` Hz; those without a column are NaN.
struct circuit_values {
  double spl_db;
  double excursion;   // m
  double vent_speed;  // m/s
  double max_spl_db;
  double max_power_w;
  double impedance_ohm;
  double impedance_phase_deg;
  limit_kind limit;  // what sets the maximum level
};
circuit_values circuit_at(const design_circuit& d, double f);

// The values of a design without a circuit: NaN, its limit the first.
inline constexpr circuit_values no_circuit{
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::quiet_NaN(), limit_kind::thermal};

// Whether the values of every column that `columns` has are finite.
bool finite(const circuit_values& values, const limit_columns& columns);

// What the chain ahead of the driver does at one frequency, and what a level wanted asks of
// the amplifier there; NaN where the design has no chain, no circuit or no target.
struct eq_values {
  double eq_db;                  // 20 log10 |H|
  double phase_eq_deg;           // the level's phase with the chain's added
  double group_delay_eq_ms;      // the same for the group delay
  double spl_eq_db;              // the SPL of the filtered drive
  double excursion_eq;           // m
  double vent_speed_eq;          // m/s
  double amp_volts;              // what the amplifier delivers at the drive, rms
  double amp_power_w;            // the same as the power into Re
  double max_input_power_w;      // the input allowed ahead of the chain before the first limit
  double flat_max_spl_db;        // the level at the loudest flat input, once that is known
  double plain_flat_max_spl_db;  // the same without the chain, at its own loudest input
  double amp_volts_for_target, amp_power_for_target_w, input_volts_for_target;
  bool target_ok;  // the target is at or under the ceiling
};
inline constexpr double no_value = std::numeric_limits<double>::quiet_NaN();
inline constexpr eq_values no_eq{no_value, no_value, no_value, no_value, no_value,
                                 no_value, no_value, no_value, no_value, no_value,
                                 no_value, no_value, no_value, no_value, false};

// Everything a design gives at one frequency; the circuit's values are NaN where it has none.
struct design_point {
  response_point response;
  circuit_values circuit;
  eq_values eq = no_eq;
};

// The chain's values for design `d` at `f` Hz, of the point `p` that it gives there without
// the chain.
eq_values eq_at(const design& d, const design_point& p, double f);

// `d` at `f` Hz. Requires a design with a response. Inline, so that a caller that reads
// the response alone pays for nothing else.
inline design_point evaluate(const design& d, double f) {
  design_point p{evaluate(*d.model, f), d.circuit ? circuit_at(*d.circuit, f) : no_circuit};
  if (d.eq || (d.circuit && d.circuit->target_spl)) p.eq = eq_at(d, p, f);
  return p;
}

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_EVALUATE_H_
