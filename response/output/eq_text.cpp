/*
 * Writes a design's EQ chain and its wanted level as '# ' comment lines. eq_lines picks the parts
 * a design has: chain_lines describes the stages and the largest boost, then, where the circuit
 * has the max column, what the drive does to cone, vents and amplifier and the loudest flat input;
 * target_lines covers the wanted level. The functions named for lines end each line with a newline
 * themselves, so their results are joined as they are, while the smaller helpers return phrases to
 * be placed inside a line.
 */
#include "response/output/eq_text.h"

#include <cmath>
#include <cstddef>

#include "acoustics/units.h"
#include "response/common/quoting.h"
#include "response/output/fixed_text.h"
#include "response/output/words.h"

namespace ovantic {
namespace {

std::string hz(double f) {
  return frequency_figure(f) + " Hz";
}

// A level that may be either side of zero: "+2.00 dB", "-3.00 dB", "0.00 dB".
std::string signed_db(double db) {
  // The sign is chosen from the rounded text, not from `db`: 0.004 prints as "0.00" and so gets no
  // plus.
  const std::string text = fixed_text(db, 2);
  return (text[0] != '-' && text != "0.00" ? "+" : "") + text + " dB";
}

std::string ordinal(int n) {
  // The empty first entry lets `n` index the table directly; an order of 8 falls through to "8th".
  static const char* const names[] = {"", "1st", "2nd", "3rd", "4th"};
  return n >= 1 && n <= 4 ? names[n] : std::to_string(n) + "th";
}

// " (0.8 Fb)" after a frequency given as a multiple of Fb.
std::string relative(const eq_frequency& f) {
  return f.times_fb ? " (" + shortest(f.value) + " Fb)" : "";
}

std::string pass_text(const resolved_stage& s) {
  const eq_stage& a = s.asked;
  std::string out = a.kind == eq_kind::high_pass ? "high-pass, " : "low-pass, ";
  // A stage given by its Q is second-order by definition, so its order and alignment are not read.
  // A Q of 0.5 gives -6.02 dB at the pole frequency.
  if (a.q) {
    // A second-order section is Q itself at its pole frequency.
    return out + "2nd-order of Q " + fixed_text(*a.q, 3) + " at " + hz(s.hz) + relative(a.corner) +
           " (its pole frequency): " + signed_db(20.0 * std::log10(*a.q)) + " there";
  }
  // These levels hold for any order: Butterworth is 3.01 dB down at its corner, and
  // Linkwitz-Riley, two Butterworth filters in cascade, twice that.
  const bool lr = a.alignment == alignment_of_pass::linkwitz_riley;
  return out + ordinal(a.order) + "-order " + (lr ? "Linkwitz-Riley" : "Butterworth") + " at " +
         hz(s.hz) + relative(a.corner) + ": " + (lr ? "-6.02" : "-3.01") + " dB there";
}

std::string transform_text(const resolved_stage& s) {
  return "closed-box transform from " + hz(s.f0) + ", Q " + fixed_text(s.q0, 3) + " to " +
         hz(s.hz) + ", Q " + fixed_text(s.asked.qp, 3) + ": " + signed_db(s.boost_0hz_db) +
         " at 0 Hz, unity in the passband";
}

std::string circuit_text(const transform_circuit& c) {
  return "one op-amp, inverting, k " + fixed_text(c.k, 3) + ": R1 " + component_text(c.r1, "ohm") +
         ", R2 " + component_text(c.r2, "ohm") + ", R3 " + component_text(c.r3, "ohm") + ", C1 " +
         component_text(c.c1, "F") + ", C2 " + component_text(c.c2, "F") + ", C3 " +
         component_text(c.c3, "F");
}

// "from 10.00 Hz to 40.00 Hz and from 60.00 Hz to 70.00 Hz", a span of one row "at F Hz".
std::string spans_text(const std::vector<hz_span>& spans) {
  // An empty list gives an empty string, so callers test for it first and choose another sentence.
  std::string out;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    // Commas separate the spans except before the last, which gets "and": three spans read "A, B
    // and C".
    if (i > 0) out += i + 1 == spans.size() ? " and " : ", ";
    const hz_span& s = spans[i];
    out += s.from_hz == s.to_hz ? "at " + hz(s.from_hz)
                                : "from " + hz(s.from_hz) + " to " + hz(s.to_hz);
  }
  return out;
}

// Names the grid's own end points, which can differ from the range asked for: a table asked from
// 10 Hz at 12 points per octave can begin at 9.84 Hz.
std::string range_text(const grid_range& range) {
  return "the table's " + hz(grid_frequency(range.first, range.per_octave)) + " to " +
         hz(grid_frequency(range.last, range.per_octave));
}

// The voltage is the one that gives this power in the resistance `re`, not in the speaker's
// varying impedance: 80 W in 5.6 ohms is 21.17 V.
std::string watts_and_volts(double watts, double re) {
  return fixed_text(watts, 2) + " W (" + fixed_text(std::sqrt(watts * re), 2) + " V)";
}

// The power limit as the figures name it: "Pe (80.0 W)", or "the amplifier's 50.0 W" where
// that is lower.
std::string power_limit_text(const design_circuit& c) {
  const std::string watts = fixed_text(c.limits.pe, 1) + " W";
  return c.amplifier_limits_power ? "the amplifier's " + watts : "Pe (" + watts + ")";
}

// "through it the cone reaches Xmax at 24.0 W, at 12.30 Hz (without it at 3.0 W, at 8.77 Hz)":
// the input power ahead of the chain, and the same without it.
std::string reaches(const std::string& what, const value_at& through,
                    const std::optional<value_at>& without) {
  std::string out =
      "through it " + what + " at " + fixed_text(through.value, 1) + " W, at " + hz(through.hz);
  // The comparison is left out where the unfiltered driver has no such figure.
  if (without) {
    out += " (without it at " + fixed_text(without->value, 1) + " W, at " + hz(without->hz) + ")";
  }
  return out;
}

// Each stage with its figures, its circuit and where it has no biquads.
std::string stage_lines(const response_request& request, const design_result& r,
                        const std::string& head) {
  std::string out;
  const eq_chain& chain = r.d.eq->chain;
  for (std::size_t i = 0; i < chain.stages.size(); ++i) {
    const resolved_stage& stage = chain.stages[i];
    const std::string stage_head = head + " stage " + std::to_string(i + 1);
    out += stage_head + ": " + stage_text(stage) + "\n";
    if (stage.circuit) out += stage_head + " circuit: " + circuit_text(*stage.circuit) + "\n";
    // An empty entry marks a stage without a digital form at this rate. `biquads` must have one
    // entry per stage, in the chain's order.
    if (!r.eq->biquads[i]) {
      out += stage_head + ": no biquads at a sample rate of " +
             shortest(request.asked.sample_rate) +
             " Hz, its frequency being at or above half of it\n";
    }
  }
  return out;
}

// What the largest boost costs, or that there is none.
std::string boost_line(const eq_figures& f, const std::string& head, const grid_range& range) {
  // Half of the last printed digit: a boost of 0.004 dB would otherwise be announced as "0.00 dB".
  // The negated comparison sends a NaN here too.
  if (!(f.peak_boost_db.value > 0.005)) {
    return head + " boosts nowhere over " + range_text(range) + ": it cuts or passes\n";
  }
  // Power goes with the square of the voltage and cone travel with the voltage itself, hence the
  // root: a boost of 6.02 dB takes 4 times the power and moves the cone 2 times as far.
  return head + " boosts up to " + fixed_text(f.peak_boost_db.value, 2) + " dB, at " +
         hz(f.peak_boost_db.hz) + ": for the same input the amplifier delivers " +
         fixed_text(f.peak_power_factor, 2) + " times the power there, and the cone moves " +
         fixed_text(std::sqrt(f.peak_power_factor), 2) + " times as far\n";
}

// Where the filtered drive takes the cone, the vents and the amplifier past their limits.
std::string drive_lines(const response_request& request, const design_result& r,
                        const std::string& head, const grid_range& range) {
  // Dereferenced without a check, so call this only for a design with a circuit; chain_lines
  // returns before the call where there is none.
  const design_circuit& c = *r.d.circuit;
  const eq_figures& f = *r.eq;
  const std::string at = head + " at " + fixed_text(request.asked.volts, 2) + " V: ";
  const std::string xmax = "Xmax (" + fixed_text(c.limits.xmax / metres_per_millimetre, 2) + " mm)";
  std::string out =
      at + (f.xmax_passed.empty() ? "the cone stays within " + xmax + " over " + range_text(range)
                                  : "the cone passes " + xmax + " " + spans_text(f.xmax_passed));
  // The spans above hold at the request's voltage, while this is the input power at which the
  // limit is reached. It is therefore added even when the cone stays within Xmax at that voltage.
  if (f.xmax_power_w) {
    out += "; " + reaches("the cone reaches Xmax", *f.xmax_power_w,
                          r.limits ? r.limits->xmax_power_w : std::nullopt);
  }
  out += "\n";
  // A design without a port column gets no line about vents, rather than one saying that they stay
  // within their limit.
  if (c.columns.port) {
    const std::string limit = fixed_text(c.limits.vent_speed_limit, 1) + " m/s";
    out += at + (f.vent_passed.empty()
                     ? "the vents' air stays within " + limit + " over " + range_text(range)
                     : "the vents' air passes " + limit + " " + spans_text(f.vent_passed));
    if (f.vent_limit_power_w) {
      out += "; " + reaches("the vents reach " + limit, *f.vent_limit_power_w,
                            r.limits ? r.limits->vent_limit_power_w : std::nullopt);
    }
    out += "\n";
  }
  if (request.asked.amp_w) {
    const std::string amp = "the amplifier (" + fixed_text(*request.asked.amp_w, 1) + " W) ";
    out += at + (f.amplifier_clips.empty() ? amp + "does not clip over " + range_text(range)
                                           : amp + "clips " + spans_text(f.amplifier_clips));
    out += "\n";
  }
  return out;
}

std::string chain_lines(const response_request& request, const design_result& r,
                        const grid_range& range) {
  const design& d = r.d;
  const std::string head = "# " + design_name(d.number) + " EQ";
  std::string out = stage_lines(request, r, head) + boost_line(*r.eq, head, range);
  // The lines below speak of the ceiling and the limits, which need the circuit and its max
  // column; the stages and the boost stand without them.
  if (!d.circuit || !d.circuit->columns.max) return out;
  out += head + ": no EQ moves the ceiling, max_spl_db_" + std::to_string(d.number) +
         ", the same with the chain and without: the chain moves only the input at which each "
         "frequency reaches it; a boost is no free output\n";
  out += drive_lines(request, r, head, range);
  if (const auto& flat = d.eq->flat) {
    const double re = d.circuit->driver.re;
    out += head + ": loudest flat input over " + range_text(range) + ": " +
           watts_and_volts(flat->power_w, re) + ", set by " + std::string(limit_name(flat->limit)) +
           " at " + hz(flat->hz) + "; without the EQ " + watts_and_volts(flat->plain_power_w, re) +
           ", set by " + std::string(limit_name(flat->plain_limit)) + " at " + hz(flat->plain_hz) +
           "\n";
  }
  return out;
}

std::string target_lines(const design_result& r, const grid_range& range) {
  // The circuit and its wanted level are read without a check, so target figures must not be
  // present without them.
  const design_circuit& c = *r.d.circuit;
  const target_figures& t = *r.target;
  const std::string head =
      "# " + design_name(r.d.number) + " for " + fixed_text(*c.target_spl, 2) + " dB: ";
  std::string out = head;
  if (t.beyond_ceiling.empty()) {
    out += "within the ceiling over " + range_text(range);
  } else {
    out += "out of reach";
    for (std::size_t i = 0; i < t.beyond_ceiling.size(); ++i) {
      const out_of_reach& x = t.beyond_ceiling[i];
      // Passing the span as a list of one reuses the wording of spans_text, including "at F Hz"
      // for a single row.
      out += std::string(i > 0 ? "; " : " ") + spans_text({x.span}) + ", where " +
             std::string(limit_name(x.limit)) + " limits this box to as little as " +
             fixed_text(x.lowest_ceiling_db.value, 2) + " dB, at " + hz(x.lowest_ceiling_db.hz);
    }
    out += ", whatever the EQ";
  }
  out += "\n" + head + "the driver needs ";
  // Judged apart from the ceiling above: a level can be within the ceiling at one frequency and
  // over the power limit at another, so both lines are written.
  out += t.over_power.empty() ? "at most " + power_limit_text(c) + " over " + range_text(range)
                              : "more than " + power_limit_text(c) + " " + spans_text(t.over_power);
  return out + "\n";
}

}  // namespace

std::string component_text(double value, const char* unit) {
  // Largest scale first, so that the loop stops at the largest prefix that leaves at least 1
  // before it: 3741.23 ohm becomes "3.741 kohm" and 894.09 ohm stays "894.1 ohm".
  static const struct {
    double scale;
    const char* prefix;
  } prefixes[] = {{1e6, "M"},  {1e3, "k"},  {1.0, ""},   {1e-3, "m"},
                  {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}};
  // Compared by magnitude, so that -12.5e6 also finds its prefix; the sign returns with `value`.
  const double size = std::fabs(value);
  for (const auto& p : prefixes) {
    if (size >= p.scale) return significant(value / p.scale, 4) + " " + p.prefix + unit;
  }
  // Zero and sizes below 1e-12 match no scale and are written without a prefix.
  return significant(value, 4) + " " + unit;
}

std::string stage_text(const resolved_stage& stage) {
  const eq_stage& a = stage.asked;
  switch (a.kind) {
    case eq_kind::transform:
      return transform_text(stage);
    case eq_kind::high_pass:
    case eq_kind::low_pass:
      return pass_text(stage);
    case eq_kind::shelf:
      // At its corner frequency the shelf has half of its decibels: one of +6.00 dB is at +3.00 dB
      // there.
      return "low shelf of " + signed_db(a.db) + " below " + hz(stage.hz) + relative(a.corner) +
             " (its midpoint, " + signed_db(a.db / 2.0) + " there), Q " +
             fixed_text(stage.q_used, 3);
    case eq_kind::peaking:
      // The two edges are where the band has half of its decibels, not where it is 3 dB down from
      // its peak.
      return "peaking band of " + signed_db(a.db) + " at " + hz(stage.hz) + relative(a.corner) +
             ", Q " + fixed_text(stage.q_used, 3) + ": half of it, " + signed_db(a.db / 2.0) +
             ", at " + hz(stage.low_edge_hz) + " and " + hz(stage.high_edge_hz);
    case eq_kind::gain:
      return "gain of " + signed_db(a.db);
  }
  return "";
}

std::string eq_lines(const response_request& request, const design_result& r,
                     const grid_range& range) {
  std::string out;
  // The two parts are independent: a design without a chain can still have target lines, and one
  // with neither gives an empty string. The chain needs both its definition and its figures, as
  // the functions below dereference them unchecked.
  if (r.d.eq && r.eq) out += chain_lines(request, r, range);
  if (r.target) out += target_lines(r, range);
  return out;
}

}  // namespace ovantic
