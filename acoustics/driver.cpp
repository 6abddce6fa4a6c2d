/*
 * Derives the circuit elements from the data sheet figures in a chain: compliance from Vas and Sd,
 * mass from compliance and Fs, then resistance and force factor from that mass.
 */
#include "acoustics/driver.h"

#include <cmath>
#include <numbers>

#include "acoustics/units.h"

namespace ovantic {

small_signal small_signal_of(const driver_model& driver) {
  return {driver.qts(), driver.vas, driver.fs};
}

electro_mechanical electro_mechanical_of(const driver_model& d) {
  constexpr double rho_c2 = air_density * speed_of_sound * speed_of_sound;
  constexpr double c3 = speed_of_sound * speed_of_sound * speed_of_sound;
  const double omega_s = 2.0 * std::numbers::pi * d.fs;
  const double cms = d.vas / (rho_c2 * d.sd * d.sd);
  const double mms = 1.0 / (omega_s * omega_s * cms);
  return {
      cms,
      mms,
      omega_s * mms / d.qms,
      std::sqrt(omega_s * mms * d.re / d.qes),
      4.0 * std::numbers::pi * std::numbers::pi * d.fs * d.fs * d.fs * d.vas / (c3 * d.qes),
  };
}

// For 0.4, 0.5 and 2.5 the factor is 0.4 x 2.4 = 0.96, giving 0.48 and 2.4.
electrical_and_mechanical_q scaled_to_qts(double qts, double qes, double qms) {
  const double factor = qts * (1.0 / qes + 1.0 / qms);
  return {qes * factor, qms * factor};
}

}  // namespace ovantic
