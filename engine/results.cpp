#include "engine/results.h"

#include <algorithm>
#include <cmath>

#include "engine/designs.h"
#include "engine/evaluate.h"

namespace ovantic {
namespace {

// The frequencies that the default range follows: the lowest -3 dB figure and the highest
// resonance or tuning of the designs.
struct span_of_designs {
  double lowest = HUGE_VAL, highest = 0.0;
};

// The designs with the figures read off their curves.
std::vector<design_result> designs_of(const study& s, span_of_designs& span) {
  std::vector<design_result> out;
  bool any_response = false;
  for (design& d : make_designs(s)) {
    design_result result;
    result.d = std::move(d);
    out.push_back(std::move(result));
    const design& made = out.back().d;
    if (!made.model) continue;
    const curve_figures figures = read_curve(*made.model);
    if (!figures.finite) throw study_error{failure::response_beyond_arithmetic{made.number}};
    out.back().curve = figures;
    any_response = true;
    span.lowest = std::min(span.lowest, made.f3_hz);
    if (figures.minus_3db_hz) span.lowest = std::min(span.lowest, *figures.minus_3db_hz);
    if (figures.dip) span.lowest = std::min(span.lowest, figures.dip->first_rise_hz);
    span.highest = std::max(span.highest, made.top_hz);
  }
  if (!any_response) {
    // No design has a response: the range around the driver's own resonance.
    span.lowest = span.highest = static_cast<double>(s.driver.conversation.fs);
  }
  return out;
}

// The table's rows: as asked for, or by default the whole roll-off and the pass band of
// every design.
grid_range range_of(const study_range& asked, const span_of_designs& span) {
  const double from = asked.from.value_or(span.lowest / 4.0);
  const double to = asked.to.value_or(span.highest * 8.0);
  if (!asked.from && !asked.to && !(from < to)) {
    // Only designs far outside any audible range get here; the user gave no range.
    throw study_error{failure::no_default_range{from, to}};
  }
  if (!(from < to)) {
    throw study_error{failure::empty_range{from, to, asked.from.has_value(), asked.to.has_value()}};
  }
  const grid_range range = grid_for(from, to, asked.points_per_octave);
  if (range.rows() > max_rows) {
    throw study_error{failure::too_many_rows{from, to, range.rows(), max_rows}};
  }
  return range;
}

// The passband's figures of a design whose circuit gives the maximum level, on the search's
// own scan, as `optimise` gives them for the same box.
void read_passband(const study& s, design_result& result) {
  const design_circuit& c = *result.d.circuit;
  if (!c.columns.max) return;
  output_limits limits;
  limits.power_w = c.limits.pe;
  if (c.amplifier_limits_power) limits.power_limit = output_limit::amplifier;
  limits.xmax = c.limits.xmax;
  limits.vent_speed = c.limits.vent_speed_limit;
  const circuit_kernel kernel = c.kind == box_kind::closed
                                    ? circuit_kernel::closed(c.driver, c.closed)
                                    : circuit_kernel::vented(c.driver, c.vented);
  search_rule why = search_rule::no_f3;
  result.passband = passband_of(c.driver, kernel, c.vent_area, s.band_top, limits, &why,
                                result.d.eq ? &result.d.eq->chain : nullptr);
  if (!result.passband) result.passband_broken = why;
}

// The loudest flat input of a design with a chain, over the table's rows: the least input
// ahead of the chain that takes some row to a limit; and the same without the chain.
void read_flat_input(const grid_range& range, design& d) {
  if (!d.eq || !d.circuit || !d.circuit->columns.max) return;
  flat_input flat{HUGE_VAL, limit_kind::thermal, 0.0, HUGE_VAL, limit_kind::thermal, 0.0};
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    const double f = grid_frequency(k, range.per_octave);
    const circuit_values v = circuit_at(*d.circuit, f);
    const double gain2 = std::norm(chain_at(d.eq->chain, f));
    if (v.max_power_w / gain2 < flat.power_w) {
      flat.power_w = v.max_power_w / gain2;
      flat.limit = v.limit;
      flat.hz = f;
    }
    if (v.max_power_w < flat.plain_power_w) {
      flat.plain_power_w = v.max_power_w;
      flat.plain_limit = v.limit;
      flat.plain_hz = f;
    }
  }
  d.eq->flat = flat;
}

void read_limit_figures(const study& s, study_results& r) {
  for (design_result& result : r.designs) {
    if (!result.d.circuit) continue;
    result.limits = read_limits(*result.d.circuit, r.range);
    if (const auto f = result.limits->not_finite_hz) {
      throw study_error{failure::limits_not_finite{result.d.number, *f}};
    }
    read_passband(s, result);
    read_flat_input(r.range, result.d);
    const design& d = result.d;
    if (d.circuit->target_spl && d.circuit->columns.max) {
      result.target = read_target_figures(d, r.range);
    }
  }
  for (design_result& result : r.designs) {
    if (result.d.eq && result.d.model) {
      result.eq = read_eq_figures(result.d, r.range, s.amp_w, s.sample_rate);
    }
  }
}

// The vents that would do where the design's own fail to fit or to stay within their speed.
void suggest_vents(const study& s, design_result& result) {
  if (!result.limits || !result.d.vent) return;
  const limit_figures& f = *result.limits;
  const double drive_w = s.driver.re ? s.volts * s.volts / *s.driver.re : 0.0;
  const bool too_fast = f.vent_limit_power_w && f.vent_limit_power_w->value < drive_w;
  const bool too_long = result.build && result.build->fit && !result.build->fit->fits;
  if (!too_fast && !too_long) return;
  result.vents_fail = true;
  result.working_vents =
      vents_that_work(s, result.d, f, default_vent_counts, default_vent_diameters);
}

void work_out_builds(const study& s, study_results& r) {
  for (design_result& result : r.designs) {
    if (!result.d.model) continue;
    if (s.build) result.build = build_for(*s.build, result.d);
    result.range_warnings = range_warnings(s, result.d, r.range, result.limits, result.build);
    suggest_vents(s, result);
  }
}

}  // namespace

void require_finite_responses(const std::vector<design_result>& designs, const grid_range& range) {
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    const double f = grid_frequency(k, range.per_octave);
    for (const design_result& r : designs) {
      if (r.d.model && !finite_at(*r.d.model, f)) {
        throw study_error{failure::response_not_finite{r.d.number, f}};
      }
    }
  }
}

study_results work_out(const study& s) {
  span_of_designs span;
  study_results r;
  r.designs = designs_of(s, span);
  r.driver_warnings = driver_warnings(s.driver);
  r.range = range_of(s.range, span);
  require_finite_responses(r.designs, r.range);
  read_limit_figures(s, r);
  work_out_builds(s, r);
  return r;
}

}  // namespace ovantic
