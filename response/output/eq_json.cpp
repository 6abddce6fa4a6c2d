/*
 * Builds the EQ and target members of a design's JSON object. Each stage takes its figures from
 * the resolved chain and its biquads from the chain's worked-out figures, matched by index, so the
 * two must have the same length and order; figures for the whole chain follow. A null says that a
 * figure does not apply or is not known, while an empty array says that no span was found.
 * ordered_json keeps members in the order they are first assigned, so moving a statement moves its
 * member in the document.
 */
#include "response/output/eq_json.h"

#include <cmath>
#include <string>

#include "acoustics/units.h"
#include "response/output/json_numbers.h"

namespace ovantic {
namespace {

using json = nlohmann::ordered_json;

constexpr int frequency_decimals = 2;

double hz(double f) {
  return rounded(f, frequency_decimals);
}

// A frequency given as a multiple of Fb, or null.
json times_fb(const eq_frequency& f) {
  // Null means the frequency was given in hertz; the "hz" member beside it has the stage's
  // frequency in hertz either way.
  return f.times_fb ? json(f.value) : json(nullptr);
}

const char* kind_name(eq_kind kind) {
  switch (kind) {
    case eq_kind::transform:
      return "transform";
    case eq_kind::high_pass:
      return "high_pass";
    case eq_kind::low_pass:
      return "low_pass";
    case eq_kind::shelf:
      return "shelf";
    case eq_kind::peaking:
      return "peaking";
    case eq_kind::gain:
      return "gain";
  }
  return "";
}

json circuit_json(const transform_circuit& c) {
  // Left unrounded: at a few decimals a capacitor of 470e-9 F would become 0.
  return {{"k", c.k},     {"r1_ohm", c.r1}, {"r2_ohm", c.r2}, {"r3_ohm", c.r3},
          {"c1_f", c.c1}, {"c2_f", c.c2},   {"c3_f", c.c3}};
}

// The figures that define the stage, as its '# ' line gives them.
void add_figures(const resolved_stage& s, json& out) {
  const eq_stage& a = s.asked;
  switch (a.kind) {
    case eq_kind::transform:
      out["f0_hz"] = hz(s.f0);
      out["q0"] = rounded(s.q0, 3);
      out["fp_hz"] = hz(s.hz);
      out["qp"] = rounded(a.qp, 3);
      out["boost_0hz_db"] = rounded(s.boost_0hz_db, 2);
      out["linkwitz"] = s.circuit ? circuit_json(*s.circuit) : json(nullptr);
      return;
    case eq_kind::high_pass:
    case eq_kind::low_pass:
      out["hz"] = hz(s.hz);
      out["times_fb"] = times_fb(a.corner);
      // A stage given by its Q is written as second-order, whatever a.order holds. Its gain at the
      // pole frequency is Q itself: 0.5 gives -6.02 dB.
      if (a.q) {
        out["alignment"] = "q";
        out["order"] = 2;
        out["q"] = rounded(*a.q, 3);
        out["db_at_hz"] = rounded(20.0 * std::log10(*a.q), 2);
      } else {
        // A Butterworth filter of any order is 3.01 dB down at its corner; Linkwitz-Riley is two
        // of them in cascade, so 6.02 dB down. "q" is still written, as null, so that both forms
        // have the same members.
        const bool lr = a.alignment == alignment_of_pass::linkwitz_riley;
        out["alignment"] = lr ? "linkwitz_riley" : "butterworth";
        out["order"] = a.order;
        out["q"] = nullptr;
        out["db_at_hz"] = lr ? -6.02 : -3.01;
      }
      return;
    case eq_kind::shelf:
      out["hz"] = hz(s.hz);
      out["times_fb"] = times_fb(a.corner);
      out["db"] = rounded(a.db, 2);
      out["q"] = rounded(s.q_used, 3);
      return;
    case eq_kind::peaking:
      out["hz"] = hz(s.hz);
      out["times_fb"] = times_fb(a.corner);
      out["db"] = rounded(a.db, 2);
      out["q"] = rounded(s.q_used, 3);
      out["half_gain_low_hz"] = hz(s.low_edge_hz);
      out["half_gain_high_hz"] = hz(s.high_edge_hz);
      return;
    case eq_kind::gain:
      out["db"] = rounded(a.db, 2);
      return;
  }
}

json biquads_json(const std::optional<std::vector<biquad>>& biquads) {
  if (!biquads) return nullptr;
  json out = json::array();
  for (const biquad& b : *biquads) {
    // Coefficients keep their full precision: at low frequencies the poles lie close to the unit
    // circle, where a small rounding changes the response noticeably.
    out.push_back({{"b0", b.b0}, {"b1", b.b1}, {"b2", b.b2}, {"a1", b.a1}, {"a2", b.a2}});
  }
  return out;
}

json spans_json(const std::vector<hz_span>& spans) {
  json out = json::array();
  for (const hz_span& s : spans)
    out.push_back({{"from_hz", hz(s.from_hz)}, {"to_hz", hz(s.to_hz)}});
  return out;
}

}  // namespace

json eq_json(const design_result& r, const response_request& request) {
  if (!r.d.eq || !r.eq) return nullptr;
  const eq_chain& chain = r.d.eq->chain;
  const eq_figures& f = *r.eq;
  json stages = json::array();
  for (std::size_t i = 0; i < chain.stages.size(); ++i) {
    json stage = json::object();
    stage["stage"] = kind_name(chain.stages[i].asked.kind);
    add_figures(chain.stages[i], stage);
    stage["biquads"] = biquads_json(f.biquads[i]);
    stages.push_back(std::move(stage));
  }
  json out = json::object();
  out["stages"] = std::move(stages);
  out["sample_rate_hz"] = request.asked.sample_rate;
  out["peak_boost_db"] = rounded(f.peak_boost_db.value, 2);
  out["peak_boost_hz"] = hz(f.peak_boost_db.hz);
  out["peak_power_factor"] = rounded(f.peak_power_factor, 2);
  // The six members about the loudest flat input are null together, so a reader need test only one
  // of them.
  const auto& flat = r.d.eq->flat;
  out["flat_max_power_w"] = flat ? json(rounded(flat->power_w, 2)) : json(nullptr);
  out["flat_limit"] = flat ? json(limit_name(flat->limit)) : json(nullptr);
  out["flat_limit_hz"] = flat ? json(hz(flat->hz)) : json(nullptr);
  out["plain_flat_max_power_w"] = flat ? json(rounded(flat->plain_power_w, 2)) : json(nullptr);
  out["plain_flat_limit"] = flat ? json(limit_name(flat->plain_limit)) : json(nullptr);
  out["plain_flat_limit_hz"] = flat ? json(hz(flat->plain_hz)) : json(nullptr);
  // Passing Xmax is reported only where the circuit has the max column; the vents need the port
  // column as well. `limits` is tested first so that an absent circuit is not dereferenced.
  const bool limits = r.d.circuit && r.d.circuit->columns.max;
  out["xmax_passed"] = limits ? spans_json(f.xmax_passed) : json(nullptr);
  out["vent_passed"] =
      limits && r.d.circuit->columns.port ? spans_json(f.vent_passed) : json(nullptr);
  const auto at = [](const std::optional<value_at>& v) {
    return v ? json({{"value", rounded(v->value, 1)}, {"hz", hz(v->hz)}}) : json(nullptr);
  };
  out["xmax_power_w"] = at(f.xmax_power_w);
  out["vent_limit_power_w"] = at(f.vent_limit_power_w);
  // Clipping needs the amplifier's power and a circuit, but not the max column.
  out["amplifier_clips"] =
      request.asked.amp_w && r.d.circuit ? spans_json(f.amplifier_clips) : json(nullptr);
  return out;
}

json target_json(const design_result& r) {
  if (!r.target) return nullptr;
  // Target figures must come with a circuit and a wanted level, since both are read here without a
  // check.
  const design_circuit& c = *r.d.circuit;
  json beyond = json::array();
  for (const out_of_reach& x : r.target->beyond_ceiling) {
    beyond.push_back({{"from_hz", hz(x.span.from_hz)},
                      {"to_hz", hz(x.span.to_hz)},
                      {"lowest_ceiling_db", rounded(x.lowest_ceiling_db.value, 2)},
                      {"lowest_ceiling_hz", hz(x.lowest_ceiling_db.hz)},
                      {"limit", std::string(limit_name(x.limit))}});
  }
  json out = json::object();
  out["spl_db"] = *c.target_spl;
  out["beyond_ceiling"] = std::move(beyond);
  // limits.pe already holds the limit in force: a 50 W amplifier on a driver of 80 W gives
  // "amplifier" and 50.0.
  out["power_limit"] = c.amplifier_limits_power ? "amplifier" : "thermal";
  out["power_limit_w"] = rounded(c.limits.pe, 1);
  out["over_power"] = spans_json(r.target->over_power);
  return out;
}

}  // namespace ovantic
