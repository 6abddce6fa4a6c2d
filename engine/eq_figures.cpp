/*
 * Walks the table's rows in rising frequency, evaluates the design at each, and gathers extremes
 * and the spans where a limit is passed. One walk reads the chain's figures, the other those of a
 * wanted level. Spans are built from consecutive rows, so their edges are table frequencies and
 * not interpolated crossings.
 */
#include "engine/eq_figures.h"

#include <cmath>
#include <cstdint>

#include "engine/evaluate.h"
#include "engine/problems.h"

namespace ovantic {
namespace {

// Gathers the spans of consecutive rows at which a condition holds.
class spans {
 public:
  // Must be called for every row in order, also where the condition fails, since a false row is
  // what closes a span. Rows at 20, 21, 22 and 23 Hz with only the middle two true give one span
  // from 21 to 22; a lone true row gives a span with equal ends.
  void add(bool holds, double f) {
    if (holds && open_) {
      out_.back().to_hz = f;
    } else if (holds) {
      out_.push_back({f, f});
    }
    open_ = holds;
  }
  std::vector<hz_span> taken() { return std::move(out_); }

 private:
  std::vector<hz_span> out_;
  bool open_ = false;
};

// Whether every column through the chain that the design has is finite at a row.
bool finite_through_chain(const eq_values& v, const limit_columns& c, bool flat) {
  const auto ok = [](double x) { return std::isfinite(x); };
  return ok(v.eq_db) && ok(v.phase_eq_deg) && ok(v.group_delay_eq_ms) &&
         (!c.spl || (ok(v.spl_eq_db) && ok(v.amp_volts) && ok(v.amp_power_w))) &&
         (!c.excursion || ok(v.excursion_eq)) && (!c.port || ok(v.vent_speed_eq)) &&
         (!c.max || ok(v.max_input_power_w)) && (!flat || ok(v.flat_max_spl_db));
}

std::optional<std::vector<biquad>> biquads_of(const resolved_stage& stage, double sample_rate) {
  std::vector<biquad> out;
  out.reserve(stage.sections.size());
  for (const filter_section& s : stage.sections) {
    // A flat gain has no frequency of its own to prewarp.
    const bool flat = s.a1 == 0.0 && s.a2 == 0.0 && s.b1 == 0.0 && s.b2 == 0.0;
    // One section at or above half the rate drops the whole stage: at 48000 Hz, an f0 of 24000 is
    // refused. The negated test refuses a NaN f0 as well.
    if (!flat && !(s.f0 < sample_rate / 2.0)) return std::nullopt;
    out.push_back(bilinear(s, sample_rate));
  }
  return out;
}

}  // namespace

eq_figures read_eq_figures(const design& d, const grid_range& range, std::optional<double> amp_w,
                           double sample_rate) {
  // The peak starts at minus infinity so that a chain that only cuts reports its true negative
  // maximum, not 0 dB.
  eq_figures out{{-HUGE_VAL, 0.0}, 0.0, {}, {}, {}, std::nullopt, std::nullopt, {}};
  const limit_columns columns = d.circuit ? d.circuit->columns : limit_columns{};
  const double drive_w =
      d.circuit ? d.circuit->volts * d.circuit->volts / d.circuit->driver.re : 0.0;
  // The least input power at which `value` (at the drive) reaches `limit`.
  const auto least = [&](std::optional<value_at>& out_at, double value, double limit, double f) {
    // Excursion and vent speed grow with voltage, and power with its square: 2 mm at a 1 W drive
    // against a limit of 6 mm gives 9 W. A value of zero gives an infinite power and is passed
    // over; on a tie the lower frequency stays.
    const double watts = drive_w * (limit / value) * (limit / value);
    if (std::isfinite(watts) && (!out_at || watts < out_at->value)) out_at = value_at{watts, f};
  };
  spans xmax, vent, clips;
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    const double f = grid_frequency(k, range.per_octave);
    const design_point p = evaluate(d, f);
    // Checked before the comparisons below, where a NaN would count as within the limit.
    if (!finite_through_chain(p.eq, columns, d.eq->flat.has_value())) {
      throw study_error{failure::chain_not_finite{d.number, f}};
    }
    if (p.eq.eq_db > out.peak_boost_db.value) out.peak_boost_db = {p.eq.eq_db, f};
    // The columns are all false without a circuit, so this test also guards the circuit's use
    // inside.
    if (columns.max) {
      xmax.add(p.eq.excursion_eq > d.circuit->limits.xmax, f);
      least(out.xmax_power_w, p.eq.excursion_eq, d.circuit->limits.xmax, f);
    }
    if (columns.max && columns.port) {
      vent.add(p.eq.vent_speed_eq > d.circuit->limits.vent_speed_limit, f);
      least(out.vent_limit_power_w, p.eq.vent_speed_eq, d.circuit->limits.vent_speed_limit, f);
    }
    if (columns.spl && amp_w) clips.add(p.eq.amp_power_w > *amp_w, f);
  }
  // The boost is in dB, so power takes a divisor of 10: +6 dB asks for 3.98 times the power.
  out.peak_power_factor = std::pow(10.0, out.peak_boost_db.value / 10.0);
  out.xmax_passed = xmax.taken();
  out.vent_passed = vent.taken();
  out.amplifier_clips = clips.taken();
  for (const resolved_stage& stage : d.eq->chain.stages) {
    out.biquads.push_back(biquads_of(stage, sample_rate));
  }
  return out;
}

target_figures read_target_figures(const design& d, const grid_range& range) {
  target_figures out;
  // The circuit must be present; the chain is not read here.
  const design_circuit& c = *d.circuit;
  spans power;
  bool open = false;
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    const double f = grid_frequency(k, range.per_octave);
    const design_point p = evaluate(d, f);
    const bool beyond = !p.eq.target_ok;
    if (beyond && open) {
      out_of_reach& last = out.beyond_ceiling.back();
      last.span.to_hz = f;
      // Within a span the lowest ceiling is kept together with its frequency and the limit that
      // sets it, so the three change as one.
      if (p.circuit.max_spl_db < last.lowest_ceiling_db.value) {
        last.lowest_ceiling_db = {p.circuit.max_spl_db, f};
        last.limit = p.circuit.limit;
      }
    } else if (beyond) {
      out.beyond_ceiling.push_back({{f, f}, {p.circuit.max_spl_db, f}, p.circuit.limit});
    }
    open = beyond;
    power.add(p.eq.amp_power_for_target_w > c.limits.pe, f);
  }
  out.over_power = power.taken();
  return out;
}

}  // namespace ovantic
