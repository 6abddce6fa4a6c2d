// What a driver in its box does at a drive voltage: the level it radiates, how far its cone
// moves, how fast the air runs in its vents and the impedance it shows the amplifier, and
// from these the highest level it can play before its rated power, its excursion or its
// vents give out.
//
// Each point is the lumped-element circuit of the driver in its box solved at one frequency,
// in double precision and SI units, with the sound radiated into half space and read at
// listening_distance. Nothing is checked: figures that are not finite and positive give
// values that are not finite, which the caller must test. For the figures of real drivers and
// boxes, from a tweeter's to a large subwoofer's, the values are finite at every frequency a
// response is drawn at, 1e-3 Hz to 1e6 Hz, and for tens of decades beyond: the circuit is
// solved as impedances, none raised to a power.
#ifndef OVANTIC_ACOUSTICS_LIMITS_H_
#define OVANTIC_ACOUSTICS_LIMITS_H_

#include <complex>
#include <string_view>

#include "acoustics/driver.h"
#include "acoustics/transfer.h"

namespace ovantic {

// A closed box, by the resonance and total Q of the driver in it.
struct closed_circuit {
  double fc = 0.0;  // Hz
  double qtc = 0.0;
};

struct operating_point {
  double spl_db;          // the level at listening_distance, dB above reference_pressure
  double excursion_m;     // the cone's peak excursion
  double vent_speed_m_s;  // the peak air speed in the vents; NaN for a closed box or no vent
  std::complex<double> impedance;  // ohms; its phase in radians by std::arg
};

// The closed box at `f` Hz driven with `volts` rms. The box's losses bring the driver's Q to
// the box's Qtc: its mechanical resistance is 2 pi Fc Mms / Qtc - Bl^2 / Re, and the driver's
// Qms is not used. A Qtc at or above the electrical Q, Qes Fc / Fs, makes that resistance zero
// or negative, and the impedance at Fc infinite or negative.
operating_point closed_operating_point(const driver_model& driver, const closed_circuit& box,
                                       double volts, double f);

// The vented box at `f` Hz driven with `volts` rms; the level is of the cone, the vents and
// the leaks together. `vent_area_m2` is the vents' total area; 0 (no vent) gives a NaN speed.
operating_point vented_operating_point(const driver_model& driver, const vented_box& box,
                                       double vent_area_m2, double volts, double f);

// The level of the passband at 1 W into Re, where the box no longer matters and Le is taken
// as 0: 10 log10(eta0 rho0 c / (2 pi r^2 pref^2)).
double passband_spl_1w(const driver_model& driver);

// The same at `volts` rms, which give the nominal power volts^2 / Re.
double passband_spl(const driver_model& driver, double volts);

// What the driver can take: its rated power, its peak excursion and the vents' air speed.
struct power_limits {
  double pe = 0.0;                // W
  double xmax = 0.0;              // m
  double vent_speed_limit = 0.0;  // m/s
};

// `amplifier` is the power limit where the amplifier's rating is below the driver's; the
// circuit never gives it itself.
enum class limit_kind { thermal, excursion, vent, amplifier };

// The limit's name, as every output names it: "thermal", "excursion", "vent", "amplifier".
std::string_view limit_name(limit_kind kind);

struct max_output {
  double spl_db;     // the highest level the limits allow
  double power_w;    // the nominal power (volts^2 / Re) that gives it
  limit_kind limit;  // the limit that sets it
};

// The highest level at the frequency of `point`, worked out at `volts` rms into a driver of
// resistance `re`: the lowest of its level raised to the rated power, to Xmax and (where the
// point has a finite vent speed) to the vents' limit. On a tie the limit named first in
// limit_kind is given. A NaN in the limits, the voltage, the resistance or the point gives a
// NaN level; limits or a voltage that are not positive give a level that is not finite.
max_output max_output_of(const operating_point& point, double volts, double re,
                         const power_limits& limits);

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_LIMITS_H_
