/*
 * Turns a study and one of its groups into a circuit, solves that circuit at one frequency, and
 * works out what a filter chain ahead of the driver makes of the result. The columns settled when
 * the circuit is built decide which figures are filled in later; the others stay NaN. The chain's
 * figures come last, because they scale circuit values already stored in the design point.
 */
#include "engine/evaluate.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace ovantic {
namespace {

constexpr double not_given = std::numeric_limits<double>::quiet_NaN();
constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

// The level and the impedance do not depend on the cone's area for a given Vas, Qes and
// Re; without a known area the circuit is worked with this one, and nothing that depends on
// it is shown.
constexpr double stand_in_area = 0.05;  // m^2

// Every column needs Re, Qes and Qms, so once one column is available the three can be
// dereferenced below.
std::optional<design_circuit> circuit_for(const study& s, const study_group& g) {
  const limit_columns columns = available_columns(s, g);
  if (!columns.any()) return std::nullopt;
  const study_driver& x = s.driver;
  design_circuit d;
  d.kind = g.kind;
  d.driver = {*x.qes,
              *x.qms,
              static_cast<double>(x.conversation.vas) * cubic_metres_per_cubic_foot,
              static_cast<double>(x.conversation.fs),
              *x.re,
              x.sd.value_or(stand_in_area),
              x.le};
  d.volts = s.volts;
  d.target_spl = s.target_spl;
  d.limits = {x.pe.value_or(not_given), x.xmax.value_or(not_given), g.vents.speed_limit};
  // The lower rating becomes the power limit: with Pe at 80 W, a 25 W amplifier gives 25 W and a
  // 200 W one leaves 80 W. Without Pe the comparison with NaN is false, and the limit stays not
  // given.
  if (s.amp_w && *s.amp_w < d.limits.pe) {
    d.limits.pe = *s.amp_w;
    d.amplifier_limits_power = true;
  }
  d.columns = columns;
  return d;
}

}  // namespace

limit_columns available_columns(const study& s, const study_group& g) {
  const study_driver& x = s.driver;
  limit_columns c;
  c.spl = x.re && x.qes && x.qms;
  c.excursion = c.spl && x.sd;
  c.port = c.spl && g.kind == box_kind::vented && g.vents.diameter_in;
  // The ceiling is offered only when both Pe and Xmax are known, and through the excursion column
  // it also needs the cone's area.
  c.max = c.excursion && x.pe && x.xmax;
  c.impedance = c.spl;
  return c;
}

std::optional<design_circuit> closed_circuit_of(const study& s, const study_group& g,
                                                const closed_circuit& box) {
  auto d = circuit_for(s, g);
  if (d) d->closed = box;
  return d;
}

std::optional<design_circuit> vented_circuit_of(const study& s, const study_group& g,
                                                const vented_box& box,
                                                const std::optional<design_vent>& vent) {
  auto d = circuit_for(s, g);
  if (!d) return d;
  d->vented = box;
  // A vent that the formula gives no length has no air speed to speak of.
  if (!vent || !vent->has_length()) d->columns.port = false;
  // Must follow the line above: a port column that is still set means the vent exists.
  d->vent_area = d->columns.port ? vent->area : 0.0;
  return d;
}

circuit_values circuit_at(const design_circuit& d, double f) {
  const operating_point p =
      d.kind == box_kind::closed
          ? closed_operating_point(d.driver, d.closed, d.volts, f)
          : vented_operating_point(d.driver, d.vented, d.vent_area, d.volts, f);
  circuit_values v = no_circuit;
  v.spl_db = p.spl_db;
  const limit_columns& c = d.columns;
  if (c.excursion) v.excursion = p.excursion_m;
  if (c.port) v.vent_speed = p.vent_speed_m_s;
  if (c.max) {
    const max_output m = max_output_of(p, d.volts, d.driver.re, d.limits);
    v.max_spl_db = m.spl_db;
    v.max_power_w = m.power_w;
    // The amplifier's rating was put in Pe's place, so a thermal result is renamed here to tell
    // the two apart.
    v.limit = m.limit == limit_kind::thermal && d.amplifier_limits_power ? limit_kind::amplifier
                                                                         : m.limit;
  }
  if (c.impedance) {
    v.impedance_ohm = std::abs(p.impedance);
    v.impedance_phase_deg = std::arg(p.impedance) * degrees_per_radian;
  }
  return v;
}

// Columns that are absent hold NaN on purpose and are passed over.
bool finite(const circuit_values& v, const limit_columns& c) {
  return (!c.spl || std::isfinite(v.spl_db)) && (!c.excursion || std::isfinite(v.excursion)) &&
         (!c.port || std::isfinite(v.vent_speed)) &&
         (!c.max || (std::isfinite(v.max_spl_db) && std::isfinite(v.max_power_w))) &&
         (!c.impedance || (std::isfinite(v.impedance_ohm) && std::isfinite(v.impedance_phase_deg)));
}

eq_values eq_at(const design& d, const design_point& p, double f) {
  eq_values v = no_eq;
  const std::optional<design_circuit>& c = d.circuit;
  // Stays 1 without a chain, so that the target's input volts then equal the amplifier's.
  double gain = 1.0;  // |H|
  if (d.eq) {
    const std::complex<double> h = chain_at(d.eq->chain, f);
    gain = std::abs(h);
    v.eq_db = 20.0 * std::log10(gain);
    v.phase_eq_deg = p.response.phase_deg + std::arg(h) * degrees_per_radian;
    // Phases and delays of stages in series add; the chain's delay is turned from seconds into
    // milliseconds.
    v.group_delay_eq_ms = p.response.group_delay_ms + chain_delay(d.eq->chain, f) * 1e3;
  }
  if (!c) return v;
  const circuit_values& x = p.circuit;
  if (d.eq) {
    v.spl_eq_db = x.spl_db + v.eq_db;
    v.excursion_eq = x.excursion * gain;
    v.vent_speed_eq = x.vent_speed * gain;
    v.amp_volts = c->volts * gain;
    v.amp_power_w = v.amp_volts * v.amp_volts / c->driver.re;
    // Power goes with the square of the gain: a flat 6 dB is a gain of about 2, so 80 W at the
    // driver allows about 20 W ahead of the chain.
    v.max_input_power_w = x.max_power_w / (gain * gain);
    if (d.eq->flat) {
      // The level at the loudest flat input, through the chain.
      const double drive_w = c->volts * c->volts / c->driver.re;
      // The level rises with the ratio of input powers, so 100 times the drive's power adds 20 dB.
      v.flat_max_spl_db = v.spl_eq_db + 10.0 * std::log10(d.eq->flat->power_w / drive_w);
      v.plain_flat_max_spl_db = x.spl_db + 10.0 * std::log10(d.eq->flat->plain_power_w / drive_w);
    }
  }
  if (c->target_spl && c->columns.max) {
    // The amplifier's output that gives the target here, whatever the chain, and the input
    // ahead of the chain that asks for it.
    v.amp_volts_for_target = c->volts * std::pow(10.0, (*c->target_spl - x.spl_db) / 20.0);
    v.amp_power_for_target_w = v.amp_volts_for_target * v.amp_volts_for_target / c->driver.re;
    v.input_volts_for_target = v.amp_volts_for_target / gain;
    // Both levels are at the driver, so the chain's gain plays no part.
    v.target_ok = *c->target_spl <= x.max_spl_db;
  }
  return v;
}

}  // namespace ovantic
