/*
 * Turns a request for a vented box into a full design. The conversation's formulas first give a
 * volume, a cut-off and a tuning, and one shared builder then adds the warnings, the vents, the
 * model and the circuit. The entry points differ in where the volume comes from and in which
 * tuning replaces the formulas' own. The formulas run inside `calculate`, which is told the
 * design's number and the step. Odd figures become warnings on the design, while an alignment that
 * does not exist throws.
 */
#include "engine/vented_designs.h"

#include <cmath>
#include <optional>

#include "acoustics/alignments.h"
#include "acoustics/units.h"
#include "acoustics/vents.h"
#include "engine/calculation.h"
#include "engine/evaluate.h"
#include "engine/vent_formula.h"
#include "vented_box/vented_box_calc.h"

namespace ovantic {
namespace {

// A tuning this far from the driver's resonance, either way, is beyond what the box's model
// describes.
constexpr double farthest_tuning_ratio = 4.0;

void add_vented_warnings(const study& s, float fb, design& out) {
  const driver_params& driver = s.driver.conversation;
  if (qts_too_high_for_vented(driver.qts)) {
    out.warnings.emplace_back(warning::qts_too_high{driver.qts, highest_vented_qts});
  }
  // Compared as a ratio, so that both sides are treated alike: with Fs at 40 Hz, tunings above 160
  // Hz or below 10 Hz are warned of, and those two exactly are not.
  const double ratio = wide(fb) / wide(driver.fs);
  if (ratio > farthest_tuning_ratio || ratio < 1.0 / farthest_tuning_ratio) {
    out.warnings.emplace_back(warning::tuned_far{fb, ratio});
  }
}

// The design's vents, by the conversation's own formula for their length.
design_vent vent_of(const study_group& g, std::size_t number, float vb, float fb, design& out) {
  // The group's diameter must be set, as it is dereferenced here without a check; the caller tests
  // it first.
  design_vent v;
  v.count = g.vents.count;
  v.diameter_in = *g.vents.diameter_in;
  v.length_in = calculate(number, calculation_step::vent_length,
                          [&] { return vent_length_in(vb, fb, v.diameter_in, v.count); });
  v.diameter = g.vents.diameter();
  v.length = wide(v.length_in) * metres_per_inch;
  v.area = vent_area(v.count, v.diameter);
  v.pipe_resonance_hz = vent_pipe_resonance(v.diameter, v.length);
  // A vent with no length stays in the design, with its figures, beside the warning.
  if (!v.has_length())
    out.warnings.emplace_back(warning::vents_too_narrow{v.diameter_in, v.length_in});
  return v;
}

// A vented design from the conversation's figures `d`, tuned to `tuning` where one is given
// in place of the formulas' Fb.
design vented_design_of(const study& s, const study_group& g, std::size_t number,
                        const vented_design& d, std::optional<float> tuning) {
  const float fb = tuning.value_or(d.fb);
  design out;
  out.kind = box_kind::vented;
  out.number = number;
  out.vented = d;
  out.ql = g.ql;
  out.vb = d.vb;
  out.fb = fb;
  // Set only when a tuning was passed in, so its presence tells a replaced tuning from the
  // formulas' own, which `out.vented` still holds.
  if (tuning) out.tuned_fb = fb;
  add_vented_warnings(s, fb, out);
  if (g.vents.diameter_in) out.vent = vent_of(g, number, d.vb, fb, out);
  // The vent is worked out before this, since the circuit takes it. With a figure not above zero,
  // the model and the circuit keep their defaults and the design carries a warning instead.
  if (all_positive({d.vb, d.f3, fb})) {
    const vented_box box{wide(d.vb) * cubic_metres_per_cubic_foot, wide(fb), wide(g.ql)};
    out.model = vented_box_model(small_signal_of(s.driver), box);
    out.circuit = vented_circuit_of(s, g, box, out.vent);
  } else {
    out.warnings.emplace_back(warning::out_of_range{});
  }
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(s.driver.conversation.fs, fb));
  return out;
}

}  // namespace

design vented_alignment_design(const study& s, const study_group& g, std::size_t number) {
  const vented_design d = calculate(number, calculation_step::alignment,
                                    [&] { return alignment_design(s.driver.conversation); });
  return vented_design_of(s, g, number, d, g.fb);
}

design vented_design_for(const study& s, const study_group& g, const design_request& wanted,
                         std::size_t number) {
  const driver_params& driver = s.driver.conversation;
  const auto step =
      wanted.by == design_by::f3 ? calculation_step::box_for_f3 : calculation_step::box_for_volume;
  const vented_design d = calculate(number, step, [&] {
    // Whatever is not asked by F3 is read as a volume in cu ft, so other kinds of request must not
    // reach here.
    return wanted.by == design_by::f3 ? design_for_f3(driver, wanted.value)
                                      : design_for_volume(driver, wanted.value);
  });
  return vented_design_of(s, g, number, d, g.fb);
}

std::vector<alignment> alignments_for_group(const study& s, const study_group& g) {
  return alignments_for(wide(s.driver.conversation.qts), wide(g.ql));
}

design aligned_design(const study& s, const study_group& g, alignment a, std::size_t number) {
  const driver_params& driver = s.driver.conversation;
  const alignment_result solved = solve_alignment(a, wide(driver.qts), wide(g.ql));
  if (!solved.box) {
    throw study_error{failure::alignment_does_not_exist{a, driver.qts, g.ql, solved.needs,
                                                        alignments_for_group(s, g)}};
  }
  const aligned_box& box = *solved.box;
  // With Vas 3 cu ft and alpha 1.5 the box is 2 cu ft; with h 1.2 and Fs 40 Hz it is tuned to 48
  // Hz.
  const float vb = calculate(number, calculation_step::aligned_box,
                             [&] { return store(wide(driver.vas) / box.alpha); });
  const float fb = calculate(number, calculation_step::aligned_box,
                             [&] { return store(box.h * wide(driver.fs)); });
  const vented_design d = calculate(number, calculation_step::aligned_box,
                                    [&] { return design_for_volume(driver, vb); });
  // The alignment's tuning is passed here, not the group's `fb`: another tuning would no longer be
  // this alignment.
  design out = vented_design_of(s, g, number, d, fb);
  out.named = a;
  out.aligned = box;
  return out;
}

}  // namespace ovantic
