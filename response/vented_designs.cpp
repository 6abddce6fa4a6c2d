/*
 * Turns a driver and a design group into a complete vented-box design: report text, figures,
 * warnings, vents and the model behind the curve. The public functions differ only in how they get
 * the conversation's figures and the tuning; all of them end in vented_design_of, which assembles
 * the result. There the tuning is settled first, because the legend, warnings, vents and model all
 * use it, and the vents come before the limits, which need their area. A named alignment is solved
 * first, and one that does not exist ends in a usage error before any design is built.
 */
#include "response/vented_designs.h"

#include <cmath>
#include <optional>

#include "acoustics/alignments.h"
#include "acoustics/units.h"
#include "acoustics/vents.h"
#include "response/design_steps.h"
#include "vented_box/vented_box_calc.h"
#include "vented_box/vented_box_report.h"

namespace ovantic {
namespace {

// An alignment's name as tables write it: "B4", "SBB4".
std::string upper(std::string_view name) {
  std::string out(name);
  // Only ASCII letters change, whatever the locale; digits pass through, so "sbb4" gives "SBB4".
  for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return out;
}

// Why alignment `a` does not exist for the driver, with the Qts it needs and the ones that
// do.
std::string no_alignment(const response_request& r, const design_group& g, alignment a,
                         const alignment_result& solved) {
  std::string message = "--alignment " + std::string(alignment_name(a)) + ": no " +
                        upper(alignment_name(a)) + " box exists for Qts " + shortest(r.driver.qts) +
                        " at Ql " + shortest(g.ql);
  if (solved.needs) {
    const qts_range& q = *solved.needs;
    // A discrete alignment needs a single Qts, held in q.low, and the bounds are worked out around
    // it: with a tolerance of 0.1, a needed 0.4 prints as 0.3600 to 0.4400. The "within 10%" is
    // fixed text, so it has to be kept in step with discrete_qts_tolerance.
    if (is_discrete(a)) {
      message += "; it needs Qts " + fixed_text(q.low, 4) + ", within 10% (" +
                 fixed_text(q.low * (1.0 - discrete_qts_tolerance), 4) + " to " +
                 fixed_text(q.low * (1.0 + discrete_qts_tolerance), 4) + ")";
    } else {
      // An infinite upper end means the range is open, and is put in words instead of a number.
      message += "; it needs Qts from " + fixed_text(q.low, 4) + " to " +
                 (std::isfinite(q.high) ? fixed_text(q.high, 4) : std::string("any higher"));
    }
  }
  std::string those;
  for (const alignment other : alignments_for(wide(r.driver.qts), wide(g.ql))) {
    those += (those.empty() ? "" : ", ") + std::string(alignment_name(other));
  }
  return message + "; for this driver: " + (those.empty() ? "none" : those);
}

// The '# ' line of an aligned design: its name, alpha and h, its parameter or the Qts it
// needs, and how far its curve rises.
std::string alignment_line(const response_request& r, alignment a, const aligned_box& box,
                           const std::string& what) {
  std::string line = "# " + what + " alignment " + upper(alignment_name(a)) + ": alpha " +
                     fixed_text(box.alpha, 4) + ", h " + fixed_text(box.h, 4);
  if (box.k) line += ", k " + fixed_text(*box.k, 4);
  if (is_discrete(a)) {
    // Relative to the Qts needed, with the sign choosing the wording: 0.42 against 0.40 is "5.0%
    // above", 0.36 is "10.0% below". An exact match reads "0.0% above".
    const double off = (wide(r.driver.qts) - box.qts_needed) / box.qts_needed * 100.0;
    line += "; it needs Qts " + fixed_text(box.qts_needed, 4) + ", the driver's is " +
            fixed_text(std::fabs(off), 1) + (off < 0.0 ? "% below" : "% above");
  }
  // A rise that prints as 0.000 dB is no rise, as the curve lines have it.
  line += box.peak_db >= 0.0005
              ? "; the alignment's own curve peaks " + fixed_text(box.peak_db, 3) + " dB above 0"
              : "; the alignment's own curve does not rise above 0 dB";
  return line + "\n";
}

// A tuning this far from the driver's resonance, either way, is beyond what the box's model
// describes.
constexpr double farthest_tuning_ratio = 4.0;

void add_vented_warnings(const response_request& r, float fb, response_design& out) {
  if (qts_too_high_for_vented(r.driver.qts)) {
    out.warnings.push_back("a Qts of " + shortest(r.driver.qts) + " is above " +
                           conversation_fixed(static_cast<float>(highest_vented_qts), 1) +
                           ", too high for a vented box: its formulas' figures mean little");
  }
  // The tuning in use is judged, not the formulas' own Fb. For an Fs of 30 Hz the warning comes
  // above 120 Hz or below 7.5 Hz; exactly four times, or a quarter, gives none.
  const double ratio = wide(fb) / wide(r.driver.fs);
  if (ratio > farthest_tuning_ratio || ratio < 1.0 / farthest_tuning_ratio) {
    out.warnings.push_back("it is tuned to " + conversation_fixed(fb, 2) + " Hz, " +
                           fixed_text(ratio, 2) +
                           " times Fs: so far from the driver's resonance the box's model "
                           "means little");
  }
}

// The design's vents, by the conversation's own formula for their length.
design_vent vent_of(const design_group& g, const std::string& what, float vb, float fb,
                    response_design& out) {
  design_vent v;
  v.count = g.vent.count;
  // The caller must have checked that a diameter was given, as the optional is read without a
  // test.
  v.diameter = *g.vent.diameter;
  v.length = calculate(what, [&] {
    return vent_length_for_diameter(vb, fb, v.diameter, static_cast<double>(v.count));
  });
  // The design keeps diameter and length in inches, but the area and pipe resonance are worked out
  // from metres: 3 in is 0.0762 m.
  const double diameter_m = wide(v.diameter) * metres_per_inch;
  v.area = vent_area(v.count, diameter_m);
  v.pipe_resonance_hz = vent_pipe_resonance(diameter_m, wide(v.length) * metres_per_inch);
  // Written as a negation so that a length that is not a number warns too. The vent stays in the
  // design either way.
  if (!(v.length > 0.0f)) {
    out.warnings.push_back("its vents are too narrow for its tuning: a vent of " +
                           conversation_fixed(v.diameter, 2) + " in comes out " +
                           conversation_fixed(v.length, 2) +
                           " in long; give a wider --vent-diameter or more --vents");
  }
  return v;
}

// A vented design from the conversation's figures `d`, tuned to `tuning` where one is given
// in place of the formulas' Fb, its title naming `kind` ("vented", "vented B4") and its
// report ending with `extra` lines.
response_design vented_design_of(const response_request& r, const design_group& g,
                                 const std::string& what, const vented_design& d,
                                 std::optional<float> tuning, const std::string& kind = "vented",
                                 const std::string& extra = "") {
  // From here on fb is the tuning in use and d.fb the formulas' figure; they differ only when a
  // tuning was given.
  const float fb = tuning.value_or(d.fb);
  response_design out;
  out.kind = box_kind::vented;
  out.vb = d.vb;
  out.fb = fb;
  out.legend = kind + ", Vb " + conversation_fixed(d.vb, 2) + " cu ft, Fb " +
               conversation_fixed(fb, 2) + " Hz, Ql " + conversation_fixed(g.ql, 2);
  report_text report{"# " + what + ": " + out.legend + "\n# " + what +
                     " formulas, as the conversation prints them:\n"};
  // The conversation's warning, as a comment of the table.
  if (qts_too_high_for_vented(r.driver.qts)) {
    report.write("# ");
    report.write(qts_too_high_warning);
  }
  // These are the formulas' figures, with their own Fb even for a tuned box; the line added below
  // for a given tuning tells the reader which Fb the curve has.
  write_vented_figures(report, r.driver, d);
  report.write(extra);
  if (tuning) {
    out.tuned_fb = fb;
    report.write("# " + what + " tuned to Fb " + conversation_fixed(fb, 2) +
                 " Hz instead of the formulas' " + conversation_fixed(d.fb, 2) +
                 " Hz: its curve is the tuned box's\n");
  }
  // The text is moved out, so whatever belongs in the report must be written before this.
  out.report = std::move(report.text);
  out.formulas = {{"vas_cu_ft", r.driver.vas, 2},
                  {"fs_hz", r.driver.fs, 2},
                  {"vb_cu_ft", d.vb, 2},
                  {"f3_hz", d.f3, 2},
                  {"fb_hz", d.fb, 2},
                  {"max_ref_efficiency_percent", d.max_eff, 2},
                  {"app_ref_efficiency_percent", d.app_eff, 2},
                  {"ripple_db", d.ripple, 2}};
  add_vented_warnings(r, fb, out);
  // Must come before the model, since the limits take the vent area from out.vent, or 0 when there
  // are no vents.
  if (g.vent.diameter) out.vent = vent_of(g, what, d.vb, fb, out);
  // Without a positive volume, cut-off and tuning no model or limits are set. The design is still
  // returned, with its report and formulas and a warning in their place.
  if (all_positive({d.vb, d.f3, fb})) {
    // The model works in SI, so volumes go from cubic feet to cubic metres; frequencies, Qts and
    // Ql need no conversion.
    const small_signal driver{wide(r.driver.qts), wide(r.driver.vas) * cubic_metres_per_cubic_foot,
                              wide(r.driver.fs)};
    const vented_box box{wide(d.vb) * cubic_metres_per_cubic_foot, wide(fb), wide(g.ql)};
    out.model = vented_box_model(driver, box);
    out.limits = vented_limits(r, g, box, out.vent ? out.vent->area : 0.0);
  } else {
    out.warnings.emplace_back(out_of_range);
  }
  // Stays the formulas' cut-off even when the box is tuned elsewhere.
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(r.driver.fs, fb));
  return out;
}

}  // namespace

response_design vented_alignment_design(const response_request& r, const design_group& g,
                                        const std::string& what) {
  return vented_design_of(r, g, what, calculate(what, [&] { return alignment_design(r.driver); }),
                          g.fb);
}

response_design vented_design_for(const response_request& r, const design_group& g,
                                  const design_request& wanted, const std::string& what) {
  // Any other kind of request is taken as a volume.
  if (wanted.by == design_by::f3) {
    return vented_design_of(
        r, g, what, calculate(what, [&] { return design_for_f3(r.driver, wanted.value); }), g.fb);
  }
  return vented_design_of(
      r, g, what, calculate(what, [&] { return design_for_volume(r.driver, wanted.value); }), g.fb);
}

std::vector<alignment> alignments_for_group(const response_request& r, const design_group& g) {
  // The same arguments as in no_alignment, so the alignments offered there match this list.
  return alignments_for(wide(r.driver.qts), wide(g.ql));
}

response_design aligned_design(const response_request& r, const design_group& g, alignment a,
                               const std::string& what) {
  const alignment_result solved = solve_alignment(a, wide(r.driver.qts), wide(g.ql));
  // Tested before the box is read, which would be undefined for an empty result.
  if (!solved.box) throw usage_error(no_alignment(r, g, a, solved));
  const aligned_box& box = *solved.box;
  // Volume and tuning are rounded to 32 bits before use, so the figures below are those of the
  // volume reported. With Vas 4 cu ft, alpha 2, Fs 30 Hz and h 1.2, the box is 2 cu ft tuned to 36
  // Hz.
  const float vb = calculate(what, [&] { return store(wide(r.driver.vas) / box.alpha); });
  const float fb = calculate(what, [&] { return store(box.h * wide(r.driver.fs)); });
  const vented_design d = calculate(what, [&] { return design_for_volume(r.driver, vb); });
  // The alignment's tuning is passed as a given one, so the report has the "tuned to" line, and a
  // tuning set in the group is not used here.
  return vented_design_of(r, g, what, d, fb, "vented " + upper(alignment_name(a)),
                          alignment_line(r, a, box, what));
}

}  // namespace ovantic
