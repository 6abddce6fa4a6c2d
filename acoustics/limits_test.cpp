#include "acoustics/limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

#include "acoustics/transfer.h"
#include "acoustics/units.h"

namespace ovantic {
namespace {

using complex = std::complex<double>;

constexpr double two_pi = 2.0 * std::numbers::pi;
constexpr double volts = 2.83;

// A driver in a closed box and in a vented one.
struct design {
  const char* name;
  driver_model driver;
  closed_circuit closed;
  vented_box vented;
  double vent_area;  // m^2
};

const design designs[] = {
    {"woofer", {0.35, 4.0, 0.080, 25.0, 6.0, 0.053}, {55.0, 0.707}, {0.100, 28.0, 7.0}, 0.0079},
    {"midbass", {0.60, 2.5, 0.012, 60.0, 3.5, 0.0133}, {120.0, 1.0}, {0.015, 55.0, 15.0}, 0.002},
    {"subwoofer, lossless box",
     {0.25, 8.0, 0.300, 18.0, 3.2, 0.12},
     {38.0, 0.5},
     {0.250, 20.0, 1e6},
     0.0314},
    // A closed box with almost no losses of its own, a small vented box tuned an octave up.
    {"woofer, small boxes",
     {0.35, 4.0, 0.080, 25.0, 6.0, 0.053},
     {90.0, 1.2},
     {0.040, 50.0, 3.0},
     0.005},
};

// Frequencies `per_octave` to the octave, `octaves` octaves either side of `centre`, which is
// one of them.
std::vector<double> sweep(double centre, int octaves, int per_octave) {
  std::vector<double> f;
  for (int i = -octaves * per_octave; i <= octaves * per_octave; ++i) {
    f.push_back(centre * std::exp2(static_cast<double>(i) / per_octave));
  }
  return f;
}

// The driver `d` at `f` in the closed box of `c` and in its vented one.
std::array<operating_point, 2> both_boxes(const driver_model& d, const design& c, double f) {
  return {closed_operating_point(d, c.closed, volts, f),
          vented_operating_point(d, c.vented, c.vent_area, volts, f)};
}

// x0 = Bl e Cms / Re: the cone's static displacement (rms) under the drive on its suspension.
double static_excursion(const driver_model& d) {
  const electro_mechanical em = electro_mechanical_of(d);
  return em.bl * volts * em.cms / d.re;
}

// The pressure at the listening distance over the reference pressure well above resonance:
// rho0 Sd x0 (2 pi Fs)^2 / (2 pi r pref).
double passband_pressure_ratio(const driver_model& d) {
  const double omega_s = two_pi * d.fs;
  return air_density * d.sd * static_excursion(d) * omega_s * omega_s /
         (two_pi * listening_distance * reference_pressure);
}

// D(j f / f0), the denominator of `model`, 1 at 0 Hz.
complex denominator(const high_pass& model, double f) {
  const complex p(0.0, f / model.f0);
  complex d = 0.0;
  for (int k = model.order; k >= 0; --k) d = d * p + model.d[static_cast<std::size_t>(k)];
  return d;
}

// The circuit against the transfer function: the level is the passband level shaped by G, and
// the excursion the static one over the normalised denominator, from the response's own
// coefficients in the Q's and Fc.
TEST(closed_operating_point, agrees_with_the_closed_box_transfer_function) {
  for (const design& c : designs) {
    const driver_model& d = c.driver;
    const high_pass g = closed_box_model(c.closed.fc, c.closed.qtc);
    const double ratio = d.fs / c.closed.fc;
    for (const double f : sweep(c.closed.fc, 8, 4)) {
      const operating_point p = closed_operating_point(d, c.closed, volts, f);
      const double spl = 20.0 * std::log10(passband_pressure_ratio(d) * std::abs(transfer(g, f)));
      const double excursion =
          std::numbers::sqrt2 * static_excursion(d) * ratio * ratio / std::abs(denominator(g, f));
      EXPECT_NEAR(p.spl_db, spl, 1e-8) << c.name << " at " << f << " Hz";
      EXPECT_NEAR(p.excursion_m / excursion, 1.0, 1e-9) << c.name << " at " << f << " Hz";
      EXPECT_TRUE(std::isnan(p.vent_speed_m_s));
    }
  }
}

// The same for the vented box, whose transfer function is built from Qts, Vas/Vb, Fb/Fs and
// Ql; the excursion has the vents' resonance N(s) = (s/wb)^2 + (s/wb)/Ql + 1 above.
TEST(vented_operating_point, agrees_with_the_vented_box_transfer_function) {
  for (const design& c : designs) {
    const driver_model& d = c.driver;
    const high_pass g = vented_box_model(small_signal_of(d), c.vented);
    const double x0 = static_excursion(d);
    for (const double f : sweep(c.vented.fb, 8, 4)) {
      const operating_point p = vented_operating_point(d, c.vented, c.vent_area, volts, f);
      const complex q(0.0, f / c.vented.fb);
      const complex n = q * q + q / c.vented.ql + 1.0;
      const double d4 = std::abs(denominator(g, f));
      const double spl = 20.0 * std::log10(passband_pressure_ratio(d) * std::abs(transfer(g, f)));
      const double excursion = std::numbers::sqrt2 * x0 * std::abs(n) / d4;
      const double vent_speed = std::numbers::sqrt2 * d.sd * two_pi * f * x0 / (c.vent_area * d4);
      EXPECT_NEAR(p.spl_db, spl, 1e-8) << c.name << " at " << f << " Hz";
      EXPECT_NEAR(p.excursion_m / excursion, 1.0, 1e-9) << c.name << " at " << f << " Hz";
      EXPECT_NEAR(p.vent_speed_m_s / vent_speed, 1.0, 1e-9) << c.name << " at " << f << " Hz";
    }
  }
}

// The impedance by the textbook forms in the Q's and time constants alone: closed,
// Z = Re (1 + (p / Qec) / (p^2 + p / Qmc + 1)) with p = j f / Fc, Qec = Qes Fc / Fs and
// 1 / Qmc = 1 / Qtc - 1 / Qec; vented, Z = Re (1 + (s Ts / Qes) Nb / D'), with
// Nb = s^2 Tb^2 + s Tb / Ql + 1 and D' = (s^2 Ts^2 + s Ts / Qms + 1) Nb + (Vas / Vb) s^2 Tb^2.
TEST(operating_point, impedance_agrees_with_its_textbook_forms) {
  for (const design& c : designs) {
    const driver_model& d = c.driver;
    const double qec = d.qes * c.closed.fc / d.fs;
    const double qmc = 1.0 / (1.0 / c.closed.qtc - 1.0 / qec);
    const double ts = 1.0 / (two_pi * d.fs), tb = 1.0 / (two_pi * c.vented.fb);
    const double alpha = d.vas / c.vented.vb;
    for (const double f : sweep(d.fs, 8, 4)) {
      const complex p(0.0, f / c.closed.fc), s(0.0, two_pi * f);
      const complex closed = d.re * (1.0 + (p / qec) / (p * p + p / qmc + 1.0));
      const complex nb = s * s * tb * tb + s * tb / c.vented.ql + 1.0;
      const complex dv = (s * s * ts * ts + s * ts / d.qms + 1.0) * nb + alpha * s * s * tb * tb;
      const complex vented = d.re * (1.0 + (s * ts / d.qes) * nb / dv);
      const complex z_closed = closed_operating_point(d, c.closed, volts, f).impedance;
      const complex z_vented = vented_operating_point(d, c.vented, c.vent_area, volts, f).impedance;
      EXPECT_NEAR(std::abs(z_closed - closed), 0.0, 1e-9 * std::abs(closed)) << c.name << f;
      EXPECT_NEAR(std::abs(z_vented - vented), 0.0, 1e-9 * std::abs(vented)) << c.name << f;
    }
  }
}

// Where each curve turns, on a sweep of 1/96 octave about the box's frequency. The vented
// boxes get Ql 100, so that their losses no longer blur the vents' resonance.
TEST(operating_point, curves_turn_at_the_boxes_resonances) {
  constexpr int per_octave = 96;
  for (const design& c : designs) {
    const driver_model& d = c.driver;
    // The closed box's impedance peaks at Fc, at Re + Bl^2 / Rmc = Re (1 + Qmc / Qec).
    const std::vector<double> around_fc = sweep(c.closed.fc, 2, per_octave);
    std::size_t peak = 0;
    std::vector<double> z;
    for (const double f : around_fc) {
      z.push_back(std::abs(closed_operating_point(d, c.closed, volts, f).impedance));
      if (z.back() > z[peak]) peak = z.size() - 1;
    }
    EXPECT_EQ(peak, 2 * static_cast<std::size_t>(per_octave)) << c.name;
    const double qec = d.qes * c.closed.fc / d.fs;
    const double qmc = 1.0 / (1.0 / c.closed.qtc - 1.0 / qec);
    EXPECT_NEAR(z[peak] / (d.re * (1.0 + qmc / qec)), 1.0, 1e-12) << c.name;

    // The vented box: within an octave of Fb the excursion dips to its least and the vent
    // speed rises to its most at Fb; the impedance has its two peaks either side of a least
    // value at Fb.
    vented_box box = c.vented;
    box.ql = 100.0;
    std::vector<double> x, v;
    z.clear();
    for (const double f : sweep(box.fb, 2, per_octave)) {
      const operating_point p = vented_operating_point(d, box, c.vent_area, volts, f);
      x.push_back(p.excursion_m);
      v.push_back(p.vent_speed_m_s);
      z.push_back(std::abs(p.impedance));
    }
    const auto within_an_octave = [&](const std::vector<double>& w, bool least) {
      const auto from = w.begin() + per_octave, to = w.end() - per_octave;
      const auto at = least ? std::min_element(from, to) : std::max_element(from, to);
      return static_cast<double>(at - w.begin());
    };
    const double fb = 2.0 * per_octave;
    EXPECT_NEAR(within_an_octave(x, true), fb, 1.0) << c.name;
    EXPECT_NEAR(within_an_octave(v, false), fb, per_octave / 4.0) << c.name;
    std::vector<std::size_t> peaks, dips;
    for (std::size_t i = 1; i + 1 < z.size(); ++i) {
      if (z[i] > z[i - 1] && z[i] > z[i + 1]) peaks.push_back(i);
      if (z[i] < z[i - 1] && z[i] < z[i + 1]) dips.push_back(i);
    }
    ASSERT_EQ(peaks.size(), 2u) << c.name;
    ASSERT_EQ(dips.size(), 1u) << c.name;
    EXPECT_LT(peaks[0], dips[0]) << c.name;
    EXPECT_GT(peaks[1], dips[0]) << c.name;
    EXPECT_NEAR(static_cast<double>(dips[0]), fb, 2.0) << c.name;
  }
}

// Far below resonance the cone sits on the stiffness that holds it: the suspension and the
// box's air in a closed box, x = sqrt 2 x0 (Fs / Fc)^2; the suspension alone in a vented box,
// whose vents let the air out, x = sqrt 2 x0. The impedance is then the coil's resistance.
TEST(operating_point, far_below_resonance_the_cone_moves_as_under_a_steady_force) {
  for (const design& c : designs) {
    const driver_model& d = c.driver;
    const double x0 = std::numbers::sqrt2 * static_excursion(d);
    const double ratio = d.fs / c.closed.fc;
    const operating_point closed = closed_operating_point(d, c.closed, volts, 1e-3);
    const operating_point vented = vented_operating_point(d, c.vented, c.vent_area, volts, 1e-3);
    EXPECT_NEAR(closed.excursion_m / (x0 * ratio * ratio), 1.0, 1e-6) << c.name;
    EXPECT_NEAR(vented.excursion_m / x0, 1.0, 1e-6) << c.name;
    EXPECT_NEAR(std::abs(closed.impedance) / d.re, 1.0, 1e-6) << c.name;
    EXPECT_NEAR(std::abs(vented.impedance) / d.re, 1.0, 1e-6) << c.name;
  }
}

// Well above resonance the level at 1 W is the reference efficiency's, and at other voltages
// it follows the power into Re.
TEST(passband_spl, is_the_level_well_above_resonance) {
  for (const design& c : designs) {
    const driver_model& d = c.driver;
    const double one_watt = std::sqrt(d.re);
    const double f = 1e4 * c.vented.fb;
    EXPECT_NEAR(closed_operating_point(d, c.closed, one_watt, f).spl_db, passband_spl_1w(d), 1e-6)
        << c.name;
    EXPECT_NEAR(vented_operating_point(d, c.vented, c.vent_area, volts, f).spl_db,
                passband_spl(d, volts), 1e-6)
        << c.name;
    // The textbook rule: 112 dB plus the efficiency in decibels.
    EXPECT_NEAR(passband_spl_1w(d) - 10.0 * std::log10(electro_mechanical_of(d).eta0), 112.16,
                0.005)
        << c.name;
  }
}

// For a given Vas, Qes and Re a bigger cone moves less, by its area, and the same air: the
// level and the impedance stay.
TEST(operating_point, level_does_not_depend_on_the_cone_area_for_the_same_vas_qes_and_re) {
  for (const design& c : designs) {
    for (const double scale : {0.25, 4.0}) {
      driver_model other = c.driver;
      other.sd *= scale;
      EXPECT_NEAR(passband_spl_1w(other), passband_spl_1w(c.driver), 1e-12) << c.name;
      for (const double f : sweep(c.driver.fs, 4, 2)) {
        const std::array<operating_point, 2> a = both_boxes(c.driver, c, f);
        const std::array<operating_point, 2> b = both_boxes(other, c, f);
        for (std::size_t i = 0; i < a.size(); ++i) {
          EXPECT_NEAR(b[i].spl_db, a[i].spl_db, 1e-9) << c.name << " at " << f << " Hz";
          EXPECT_NEAR(b[i].excursion_m * scale / a[i].excursion_m, 1.0, 1e-12) << c.name << f;
          EXPECT_NEAR(std::abs(b[i].impedance - a[i].impedance), 0.0,
                      1e-12 * std::abs(a[i].impedance))
              << c.name << " at " << f << " Hz";
        }
      }
    }
  }
}

// The coil's inductance stands between the drive and the motor: it changes the current
// I = e / Z, and the cone's velocity is Bl I / Zm whatever the current, so the excursion and
// the pressure times |Z| stay as they are without it, and Z gains only j w Le.
TEST(operating_point, the_coil_inductance_acts_through_the_current) {
  for (const design& c : designs) {
    driver_model with_le = c.driver;
    with_le.le = 1.5e-3;
    for (const double f : sweep(c.driver.fs, 14, 2)) {
      const std::array<operating_point, 2> a = both_boxes(c.driver, c, f);
      const std::array<operating_point, 2> b = both_boxes(with_le, c, f);
      for (std::size_t i = 0; i < a.size(); ++i) {
        const double za = std::abs(a[i].impedance), zb = std::abs(b[i].impedance);
        EXPECT_NEAR(b[i].excursion_m * zb / (a[i].excursion_m * za), 1.0, 1e-12) << c.name << f;
        EXPECT_NEAR(b[i].spl_db + 20.0 * std::log10(zb), a[i].spl_db + 20.0 * std::log10(za), 1e-9)
            << c.name << " at " << f << " Hz";
        const complex jwl(0.0, two_pi * f * with_le.le);
        EXPECT_NEAR(std::abs(b[i].impedance - jwl - a[i].impedance), 0.0, 1e-12 * zb) << f;
      }
    }
  }
}

// The maximum level, checked by driving the box at the power it names: there the limit that
// binds is met exactly and the others are not passed. The sweeps find all three limits.
TEST(max_output_of, is_reached_at_its_power_by_the_limit_that_binds) {
  const power_limits limits{100.0, 0.005, 17.0};
  int found[3] = {0, 0, 0};
  for (const design& c : designs) {
    const driver_model& d = c.driver;
    for (const bool vented : {false, true}) {
      const auto at = [&](double e, double f) {
        return vented ? vented_operating_point(d, c.vented, c.vent_area, e, f)
                      : closed_operating_point(d, c.closed, e, f);
      };
      for (const double f : sweep(vented ? c.vented.fb : c.closed.fc, 3, 4)) {
        const max_output m = max_output_of(at(volts, f), volts, d.re, limits);
        const operating_point p = at(std::sqrt(m.power_w * d.re), f);
        ++found[static_cast<int>(m.limit)];
        EXPECT_NEAR(p.spl_db, m.spl_db, 1e-9) << c.name << " at " << f << " Hz";
        EXPECT_LE(m.power_w, limits.pe * (1.0 + 1e-12)) << c.name << " at " << f << " Hz";
        EXPECT_LE(p.excursion_m, limits.xmax * (1.0 + 1e-12)) << c.name << " at " << f << " Hz";
        if (vented) {
          EXPECT_LE(p.vent_speed_m_s, limits.vent_speed_limit * (1.0 + 1e-12)) << c.name << f;
        }
        switch (m.limit) {
          case limit_kind::thermal:
            EXPECT_EQ(m.power_w, limits.pe);
            break;
          case limit_kind::excursion:
            EXPECT_NEAR(p.excursion_m / limits.xmax, 1.0, 1e-12) << c.name << " at " << f;
            break;
          case limit_kind::vent:
            EXPECT_NEAR(p.vent_speed_m_s / limits.vent_speed_limit, 1.0, 1e-12) << c.name << f;
            break;
          case limit_kind::amplifier:
            ADD_FAILURE() << "the circuit names no amplifier";
            break;
        }
      }
    }
  }
  for (const int n : found) EXPECT_GT(n, 0);
}

TEST(max_output_of, gives_a_defined_result_for_what_has_no_limit_or_is_not_a_number) {
  const design& c = designs[0];
  const driver_model& d = c.driver;
  const double f = c.vented.fb;
  const power_limits limits{100.0, 0.005, 17.0};
  // No vent, or a closed box: the vent speed is NaN and the vents set no limit, however low.
  const power_limits vents_at_a_standstill{100.0, 0.005, 1e-9};
  const operating_point no_vent = vented_operating_point(d, c.vented, 0.0, volts, f);
  EXPECT_TRUE(std::isnan(no_vent.vent_speed_m_s));
  EXPECT_NE(max_output_of(no_vent, volts, d.re, vents_at_a_standstill).limit, limit_kind::vent);
  const operating_point closed = closed_operating_point(d, c.closed, volts, f);
  EXPECT_NE(max_output_of(closed, volts, d.re, vents_at_a_standstill).limit, limit_kind::vent);
  // A NaN among the limits or the point shows in the result; no drive gives no level.
  const double nan = std::nan("");
  const operating_point p = vented_operating_point(d, c.vented, c.vent_area, volts, f);
  operating_point nan_excursion = p;
  nan_excursion.excursion_m = nan;
  const max_output bad[] = {
      max_output_of(p, volts, d.re, {nan, 0.005, 17.0}),
      max_output_of(p, volts, d.re, {100.0, nan, 17.0}),
      max_output_of(p, volts, d.re, {100.0, 0.005, nan}),
      max_output_of(nan_excursion, volts, d.re, limits),
      max_output_of(p, nan, d.re, limits),
  };
  for (const max_output& m : bad) {
    EXPECT_TRUE(std::isnan(m.spl_db));
    EXPECT_TRUE(std::isnan(m.power_w));
  }
  EXPECT_FALSE(std::isfinite(
      max_output_of(vented_operating_point(d, c.vented, c.vent_area, 0.0, f), 0.0, d.re, limits)
          .spl_db));
}

// Limits that give the same level: the one named first in limit_kind is the one given.
TEST(max_output_of, names_the_first_of_limits_that_tie) {
  // At 1 V into 1 ohm the point runs at 1 W, at 1 mm and at 1 m/s.
  const operating_point p{90.0, 1e-3, 1.0, {1.0, 0.0}};
  const struct {
    power_limits limits;
    limit_kind limit;
  } cases[] = {
      {{1.0, 1e-3, 1.0}, limit_kind::thermal},
      {{2.0, 1e-3, 1.0}, limit_kind::excursion},
      {{1.0, 2e-3, 1.0}, limit_kind::thermal},
  };
  for (const auto& c : cases) {
    const max_output m = max_output_of(p, 1.0, 1.0, c.limits);
    EXPECT_EQ(m.limit, c.limit) << "Pe " << c.limits.pe << ", Xmax " << c.limits.xmax;
    EXPECT_EQ(m.spl_db, 90.0);
    EXPECT_EQ(m.power_w, 1.0);
  }
}

// The callers tabulate from a millihertz to a megahertz, for drivers from a tweeter's size to
// a large subwoofer's, with the coil's inductance; the circuit stays finite sixty decades
// either way, where a form with the frequency raised to the sixth power would not.
TEST(operating_point, stays_finite_far_beyond_a_millihertz_and_a_megahertz) {
  const design extremes[] = {
      {"small", {0.9, 1.5, 2e-5, 900.0, 4.0, 6e-4, 5e-5}, {1600.0, 0.8}, {5e-5, 700.0, 7.0}, 1e-5},
      {"large", {0.2, 15.0, 2.0, 9.0, 2.0, 0.5, 8e-3}, {20.0, 0.4}, {1.5, 12.0, 1e6}, 0.1},
      {"woofer", {0.35, 4.0, 0.080, 25.0, 6.0, 0.053, 1e-3}, {55.0, 0.707}, {0.1, 28.0, 7.0}, 0.01},
  };
  for (const design& c : extremes) {
    for (const double f : sweep(1.0, 200, 1)) {
      const std::array<operating_point, 2> points = both_boxes(c.driver, c, f);
      for (const operating_point& p : points) {
        EXPECT_TRUE(std::isfinite(p.spl_db)) << c.name << " at " << f << " Hz";
        EXPECT_TRUE(std::isfinite(p.excursion_m) && p.excursion_m > 0.0) << c.name << f;
        EXPECT_TRUE(std::isfinite(std::abs(p.impedance))) << c.name << " at " << f << " Hz";
      }
      EXPECT_TRUE(std::isfinite(points[1].vent_speed_m_s) && points[1].vent_speed_m_s > 0.0)
          << c.name << " at " << f << " Hz";
    }
  }
}

}  // namespace
}  // namespace ovantic
