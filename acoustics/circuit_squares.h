// The driver's circuit in its box, for a search over thousands of boxes: the squared
// magnitudes of what a volt drives at one frequency, in real arithmetic. The same circuit as
// the operating points of limits.h (the coil with its inductance, the cone's mechanics, the
// box's air, the vents and the leaks), but with its complex quotients written out, so that a
// point costs two divisions and no square root or logarithm: levels compare as squared
// pressures, and a caller takes one logarithm for the figure it keeps.
#ifndef OVANTIC_ACOUSTICS_CIRCUIT_SQUARES_H_
#define OVANTIC_ACOUSTICS_CIRCUIT_SQUARES_H_

#include "acoustics/driver.h"
#include "acoustics/limits.h"
#include "acoustics/transfer.h"

namespace ovantic {

// At 1 V rms, each squared: the pressure at the listening distance over the reference
// pressure, the cone's peak excursion (m^2), and the vents' peak volume velocity (m^6/s^2),
// which over the vents' area squared is their peak air speed squared. A closed box has no
// vent flow (0).
struct circuit_squares {
  double pressure;
  double excursion;
  double vent_flow;
};

// An angular frequency with its reciprocal, worked out once for every box a scan evaluates.
struct angular {
  double omega;
  double inverse;
  explicit angular(double f);
};

// The elements of one box's circuit, worked out once; `at` then gives each point.
class circuit_kernel {
 public:
  // The closed box of resonance and total Q `box`, as closed_operating_point takes it.
  static circuit_kernel closed(const driver_model& driver, const closed_circuit& box);
  // The vented box `box`, tuned exactly to its Fb, as vented_operating_point takes it.
  static circuit_kernel vented(const driver_model& driver, const vented_box& box);

  circuit_squares at(const angular& w) const;

 private:
  bool vented_ = false;
  double re_ = 0.0, le_ = 0.0, bl2_ = 0.0, mms_ = 0.0;
  double rm_ = 0.0;         // the mechanical resistance: Rms, or the closed box's Rmc
  double stiffness_ = 0.0;  // 1 / Cms, or the closed box's Kc
  double sd2_ = 0.0;
  // The vented box's air: its compliance, the vents' mass as 1 / Map, the leaks as 1 / RaL.
  double cab_ = 0.0, inverse_map_ = 0.0, conductance_ = 0.0;
  // The constant factors of the three squares.
  double pressure_factor_ = 0.0, excursion_factor_ = 0.0, flow_factor_ = 0.0;
};

// The squared pressure ratio of the passband at 1 V rms, where the box no longer matters and
// Le is taken as 0: 10^(passband_spl(driver, 1) / 10).
double passband_pressure_squared(const driver_model& driver);

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_CIRCUIT_SQUARES_H_
