// What a design can take: the circuit of its driver in its box at the drive level, the
// limit columns that the driver's known parameters allow, and their values at a frequency.
#ifndef OVANTIC_RESPONSE_LIMITS_MODEL_H_
#define OVANTIC_RESPONSE_LIMITS_MODEL_H_

#include <optional>
#include <string>
#include <vector>

#include "acoustics/driver.h"
#include "acoustics/limits.h"
#include "acoustics/transfer.h"
#include "response/request.h"

namespace ovantic {

// The limit columns a design has, each only where the parameters it needs are known.
struct limit_columns {
  bool spl = false;        // Re and Qes
  bool excursion = false;  // and Sd
  bool port = false;       // a vented box with a vent
  bool max = false;        // Pe, Xmax and Sd
  bool impedance = false;  // all three Qs and Re
  bool any() const { return spl || excursion || port || max || impedance; }
};

// The limit columns that `request` allows a design of `group`.
limit_columns available_columns(const response_request& request, const design_group& group);

// Each column that the request's driver leaves out of a design of `group`, with what it
// needs: "excursion_mm_N needs --sd".
std::vector<std::string> left_out_columns(const response_request& request,
                                          const design_group& group);

// A design's circuit at the drive level, with its columns.
struct design_limits {
  box_kind kind = box_kind::closed;
  driver_model driver;
  closed_circuit closed;
  vented_box vented;
  double vent_area = 0.0;  // m^2 in all; 0: no vent
  double volts = 0.0;      // rms
  power_limits limits;
  limit_columns columns;
};

// The circuits of a closed and of a vented design of `group`, or nothing when it allows
// no limit column.
std::optional<design_limits> closed_limits(const response_request& request,
                                           const design_group& group, const closed_circuit& box);
std::optional<design_limits> vented_limits(const response_request& request,
                                           const design_group& group, const vented_box& box,
                                           double vent_area);

// The values of the limit columns at `f` Hz; those without a column are NaN.
struct limit_values {
  double spl_db;
  double excursion_mm;
  double port_speed_m_s;
  double max_spl_db;
  double max_power_w;
  double impedance_ohm;
  double impedance_phase_deg;
  limit_kind limit;  // what sets the maximum level
};
limit_values limits_at(const design_limits& design, double f);

// The driver's elements, for its '# ' lines and its JSON.
electro_mechanical elements_of(const design_limits& design);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_LIMITS_MODEL_H_
