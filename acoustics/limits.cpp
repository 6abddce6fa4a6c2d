#include "acoustics/limits.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "acoustics/units.h"

namespace ovantic {
namespace {

using complex = std::complex<double>;

constexpr double two_pi = 2.0 * std::numbers::pi;
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The pressure at the listening distance over the reference pressure, per m^3/s^2 of volume
// acceleration radiated into half space: rho0 / (2 pi r pref).
constexpr double pressure_ratio_per_acceleration =
    air_density / (two_pi * listening_distance * reference_pressure);

// The level of the volume velocity `u0` (m^3/s rms) at angular frequency `omega`.
double spl_of(complex u0, double omega) {
  return 20.0 * std::log10(pressure_ratio_per_acceleration * omega * std::abs(u0));
}

// The peak displacement of a motion of velocity `u` (rms) at angular frequency `omega`.
double peak_displacement(complex u, double omega) {
  return std::numbers::sqrt2 * std::abs(u) / omega;
}

// a / b by the conjugate: the library's division guards against intermediate overflow at a
// cost the table's hundred thousand values feel, and none is near here: every impedance of
// a driver and box at frequencies within the 32-bit range stays far inside the double range.
complex quotient(complex a, complex b) {
  return a * std::conj(b) / std::norm(b);
}

// The voice coil driven with `volts` against the mechanical impedance `zm`.
struct coil_drive {
  complex velocity;   // u, m/s rms: e Bl / ((Re + s Le) Zm + Bl^2)
  complex impedance;  // Z, ohms: Re + s Le + Bl^2 / Zm
};

coil_drive drive(const driver_model& d, double bl, complex zm, double volts, double omega) {
  const complex ze(d.re, omega * d.le);
  const double bl2 = bl * bl;
  return {quotient(volts * bl, ze * zm + bl2), ze + quotient(bl2, zm)};
}

}  // namespace

operating_point closed_operating_point(const driver_model& driver, const closed_circuit& box,
                                       double volts, double f) {
  const electro_mechanical em = electro_mechanical_of(driver);
  const double omega = two_pi * f, omega_c = two_pi * box.fc;
  // The driver's mass on the stiffness of its suspension and the box together, and the
  // resistance that, with the coil's damping Bl^2 / Re, gives Qtc.
  const double kc = omega_c * omega_c * em.mms;
  const double rmc = omega_c * em.mms / box.qtc - em.bl * em.bl / driver.re;
  const complex zm(rmc, omega * em.mms - kc / omega);
  const coil_drive coil = drive(driver, em.bl, zm, volts, omega);
  return {spl_of(driver.sd * coil.velocity, omega), peak_displacement(coil.velocity, omega),
          not_a_number, coil.impedance};
}

operating_point vented_operating_point(const driver_model& driver, const vented_box& box,
                                       double vent_area_m2, double volts, double f) {
  const electro_mechanical em = electro_mechanical_of(driver);
  const double omega = two_pi * f, omega_b = two_pi * box.fb;
  // The box's air (compliance Cab), the vents' air (mass Map, tuned to Fb with Cab) and the
  // leaks (resistance RaL, of Q Ql at Fb), in parallel behind the cone.
  const double cab = box.vb / (air_density * speed_of_sound * speed_of_sound);
  const double map = 1.0 / (omega_b * omega_b * cab);
  const double ral = box.ql / (omega_b * cab);
  const complex zab = quotient(1.0, complex(1.0 / ral, omega * cab - 1.0 / (omega * map)));
  const complex zm =
      complex(em.rms, omega * em.mms - 1.0 / (omega * em.cms)) + driver.sd * driver.sd * zab;
  const coil_drive coil = drive(driver, em.bl, zm, volts, omega);
  // The cone's volume velocity divides between the box's air, the vents and the leaks; what
  // compresses the box's air is what the cone, the vents and the leaks radiate together.
  const complex cone = driver.sd * coil.velocity;
  const complex radiated = cone * complex(0.0, omega * cab) * zab;
  const complex vents = quotient(cone * zab, complex(0.0, omega * map));
  const double vent_speed =
      vent_area_m2 > 0.0 ? std::numbers::sqrt2 * std::abs(vents) / vent_area_m2 : not_a_number;
  return {spl_of(radiated, omega), peak_displacement(coil.velocity, omega), vent_speed,
          coil.impedance};
}

double passband_spl_1w(const driver_model& driver) {
  // The squared pressure over the reference pressure at the listening distance, per watt
  // of sound radiated into half space: rho0 c / (2 pi r^2 pref^2).
  constexpr double squared_pressure_ratio_per_watt =
      air_density * speed_of_sound /
      (two_pi * listening_distance * listening_distance * reference_pressure * reference_pressure);
  return 10.0 * std::log10(electro_mechanical_of(driver).eta0 * squared_pressure_ratio_per_watt);
}

double passband_spl(const driver_model& driver, double volts) {
  return passband_spl_1w(driver) + 10.0 * std::log10(volts * volts / driver.re);
}

max_output max_output_of(const operating_point& point, double volts, double re,
                         const power_limits& limits) {
  const double pn = volts * volts / re;
  const double x_ratio = limits.xmax / point.excursion_m;
  const double v_ratio = limits.vent_speed_limit / point.vent_speed_m_s;
  // Each limit's headroom above the point as a ratio of powers, and the nominal power that
  // uses it; the tightest one's in decibels, with one logarithm.
  const struct {
    double headroom, power_w;
    limit_kind limit;
  } limits_in_order[] = {
      {limits.pe / pn, limits.pe, limit_kind::thermal},
      {x_ratio * x_ratio, pn * x_ratio * x_ratio, limit_kind::excursion},
      {std::isfinite(point.vent_speed_m_s) ? v_ratio * v_ratio : HUGE_VAL, pn * v_ratio * v_ratio,
       limit_kind::vent},
  };
  auto tightest = limits_in_order[0];
  for (const auto& candidate : limits_in_order) {
    if (std::isnan(candidate.headroom)) return {not_a_number, not_a_number, candidate.limit};
    if (candidate.headroom < tightest.headroom) tightest = candidate;
  }
  return {point.spl_db + 10.0 * std::log10(tightest.headroom), tightest.power_w, tightest.limit};
}

std::string_view limit_name(limit_kind kind) {
  switch (kind) {
    case limit_kind::thermal:
      return "thermal";
    case limit_kind::excursion:
      return "excursion";
    case limit_kind::vent:
      return "vent";
    case limit_kind::amplifier:
      return "amplifier";
  }
  return "";
}

}  // namespace ovantic
