#include "acoustics/circuit_squares.h"

#include <numbers>

#include "acoustics/units.h"

namespace ovantic {
namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

// The pressure at the listening distance over the reference pressure, per m^3/s^2 of volume
// acceleration radiated into half space: rho0 / (2 pi r pref).
constexpr double pressure_ratio_per_acceleration =
    air_density / (two_pi * listening_distance * reference_pressure);

}  // namespace

angular::angular(double f) : omega(two_pi * f), inverse(1.0 / omega) {}

circuit_kernel circuit_kernel::closed(const driver_model& driver, const closed_circuit& box) {
  const electro_mechanical em = electro_mechanical_of(driver);
  const double omega_c = two_pi * box.fc;
  circuit_kernel k;
  k.re_ = driver.re;
  k.le_ = driver.le;
  k.bl2_ = em.bl * em.bl;
  k.mms_ = em.mms;
  k.rm_ = omega_c * em.mms / box.qtc - k.bl2_ / driver.re;
  k.stiffness_ = omega_c * omega_c * em.mms;
  k.sd2_ = driver.sd * driver.sd;
  // p = K w Sd |u| and |u|^2 = Bl^2 / |D|^2, with D = (Re + j w Le) Zm + Bl^2; x = sqrt 2 |u| / w.
  const double k2 = pressure_ratio_per_acceleration * pressure_ratio_per_acceleration;
  k.pressure_factor_ = k2 * k.sd2_ * k.bl2_;
  k.excursion_factor_ = 2.0 * k.bl2_;
  return k;
}

circuit_kernel circuit_kernel::vented(const driver_model& driver, const vented_box& box) {
  const electro_mechanical em = electro_mechanical_of(driver);
  const double omega_b = two_pi * box.fb;
  circuit_kernel k;
  k.vented_ = true;
  k.re_ = driver.re;
  k.le_ = driver.le;
  k.bl2_ = em.bl * em.bl;
  k.mms_ = em.mms;
  k.rm_ = em.rms;
  k.stiffness_ = 1.0 / em.cms;
  k.sd2_ = driver.sd * driver.sd;
  k.cab_ = box.vb / (air_density * speed_of_sound * speed_of_sound);
  const double map = 1.0 / (omega_b * omega_b * k.cab_);
  k.inverse_map_ = 1.0 / map;
  k.conductance_ = omega_b * k.cab_ / box.ql;
  // With N = 1 / |1 / Zab|^2: the radiated flow is w Cab |Zab| of the cone's, p^2 = K^2 w^4
  // Cab^2 N Sd^2 Bl^2 / |D|^2; the vents' flow is |Zab| / (w Map) of the cone's.
  const double k2 = pressure_ratio_per_acceleration * pressure_ratio_per_acceleration;
  k.pressure_factor_ = k2 * k.cab_ * k.cab_ * k.sd2_ * k.bl2_;
  k.excursion_factor_ = 2.0 * k.bl2_;
  k.flow_factor_ = 2.0 * k.sd2_ * k.bl2_ * k.inverse_map_ * k.inverse_map_;
  return k;
}

circuit_squares circuit_kernel::at(const angular& w) const {
  const double omega = w.omega, inverse = w.inverse;
  double zm_r = rm_;
  double zm_i = omega * mms_ - stiffness_ * inverse;
  double n = 0.0;  // |Zab|^2 of a vented box
  if (vented_) {
    // Zab = 1 / (G + j B), B = w Cab - 1 / (w Map).
    const double b = omega * cab_ - inverse_map_ * inverse;
    n = 1.0 / (conductance_ * conductance_ + b * b);
    zm_r += sd2_ * conductance_ * n;
    zm_i -= sd2_ * b * n;
  }
  const double wl = omega * le_;
  const double d_r = re_ * zm_r - wl * zm_i + bl2_;
  const double d_i = re_ * zm_i + wl * zm_r;
  const double inverse_d2 = 1.0 / (d_r * d_r + d_i * d_i);
  const double inverse2 = inverse * inverse;
  if (!vented_) {
    return {pressure_factor_ * omega * omega * inverse_d2,
            excursion_factor_ * inverse2 * inverse_d2, 0.0};
  }
  const double omega2 = omega * omega;
  return {pressure_factor_ * omega2 * omega2 * n * inverse_d2,
          excursion_factor_ * inverse2 * inverse_d2, flow_factor_ * inverse2 * n * inverse_d2};
}

double passband_pressure_squared(const driver_model& driver) {
  // The squared pressure over the reference pressure at the listening distance, per watt
  // of sound radiated into half space, times the efficiency and the watts of 1 V into Re.
  constexpr double squared_pressure_ratio_per_watt =
      air_density * speed_of_sound /
      (two_pi * listening_distance * listening_distance * reference_pressure * reference_pressure);
  return electro_mechanical_of(driver).eta0 * squared_pressure_ratio_per_watt / driver.re;
}

}  // namespace ovantic
