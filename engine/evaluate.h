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

// Everything a design gives at one frequency; the circuit's values are NaN where it has none.
struct design_point {
  response_point response;
  circuit_values circuit;
};
// `d` at `f` Hz. Requires a design with a response. Inline, so that a caller that reads
// the response alone pays for nothing else.
inline design_point evaluate(const design& d, double f) {
  return {evaluate(*d.model, f), d.circuit ? circuit_at(*d.circuit, f) : no_circuit};
}

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_EVALUATE_H_
