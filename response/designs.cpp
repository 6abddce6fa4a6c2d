#include "response/designs.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "acoustics/units.h"
#include "acoustics/vents.h"
#include "closed_box/closed_box_calc.h"
#include "closed_box/closed_box_report.h"
#include "response/fixed_text.h"
#include "response/response_error.h"
#include "shell/arithmetic.h"
#include "shell/byte_stream.h"
#include "vented_box/vented_box_calc.h"
#include "vented_box/vented_box_report.h"

namespace ovantic {
namespace {

// The shortest text that reads back as `value`: a value as typed, or a limit, in a message.
std::string shortest(float value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

double wide(float value) {
  return static_cast<double>(value);
}

// A report being built, written to as the conversation writes to its console.
struct report_text {
  std::string text;
  void write(std::string_view part) { text += part; }
  void write_number(float value, int decimals) { text += conversation_fixed(value, decimals); }
};

const char* condition_name(fp_condition c) {
  switch (c) {
    case fp_condition::invalid_operation:
      return "an invalid operation";
    case fp_condition::division_by_zero:
      return "a division by zero";
    case fp_condition::overflow:
      return "an overflow";
  }
  return "an arithmetic fault";
}

// Runs one design's calculation. An arithmetic fault, or a domain message of sqrt, pow or
// log10 (whose substitute result would stand in the figures), ends the run as a fault of
// that design, named by `what`.
template <typename calculation>
auto calculate(const std::string& what, calculation calc) {
  string_sink messages;
  diagnostics_scope scope(messages);
  try {
    auto result = calc();
    if (!messages.text.empty()) {
      throw design_fault(what + ": " + messages.text.substr(0, messages.text.find('\n')));
    }
    return result;
  } catch (const arithmetic_fault& fault) {
    throw design_fault(what + ": the calculation meets " + condition_name(fault.condition));
  }
}

// Whether every figure that the response is drawn from is finite and above zero.
bool all_positive(std::initializer_list<float> figures) {
  for (const float f : figures) {
    if (!(f > 0.0f) || !std::isfinite(f)) return false;
  }
  return true;
}

constexpr const char* out_of_range = "its figures are out of range for a response";

// Why no box gives `qtc` with this driver and fill, or nothing when one does: the Qtc must
// lie between that of an infinite box (the driver's Qts with the box's losses) and the loss
// Q, where the volume comes out infinite, negative or zero.
std::optional<std::string> impossible_qtc(const response_request& r, float qtc,
                                          const closed_box_design& d) {
  const fill_row& row = fill_table[r.filled ? 1 : 0];
  const std::string box = r.filled ? "a filled box" : "an unfilled box";
  if (qtc > row.loss_q) {
    return "cannot be built: no box reaches a Qtc of " + shortest(qtc) + "; in " + box +
           " it must lie below the box's loss Q of " + shortest(row.loss_q);
  }
  if (!(d.vb > 0.0f)) {
    const float lowest = calculate("", [&] { return q_with_losses(r.driver.qts, row.loss_q); });
    return "cannot be built: a Qtc of " + shortest(qtc) +
           " needs a box of negative volume; with Qts " + shortest(r.driver.qts) + " in " + box +
           " it must lie above " + shortest(lowest) + ", the Qtc of a box of infinite volume";
  }
  return std::nullopt;
}

// At the loss Q itself the chain divides by zero, as the conversation does: a usage error
// with the Qtc's limits instead.
void require_chain_for_qtc(const response_request& r, float qtc) {
  const fill_row& row = fill_table[r.filled ? 1 : 0];
  if (qtc != row.loss_q) return;
  const float lowest = calculate("", [&] { return q_with_losses(r.driver.qts, row.loss_q); });
  throw usage_error("--qtc " + shortest(qtc) + ": no box gives this Qtc with Qts " +
                    shortest(r.driver.qts) + (r.filled ? " in a filled box" : "") +
                    "; it must lie above " + shortest(lowest) + " and below " +
                    shortest(row.loss_q));
}

response_design closed_design(const response_request& r, const std::string& what,
                              const closed_box_design& d, std::optional<std::string> impossible) {
  response_design out;
  out.kind = box_kind::closed;
  out.legend = "closed, Vb " + conversation_fixed(d.vb, 2) + " cu ft, Qtc " +
               conversation_fixed(d.qtc, 3) + ", Fc " + conversation_fixed(d.fc, 2) + " Hz, " +
               (r.filled ? "filled" : "unfilled");
  report_text report{"# " + what + ": " + out.legend + "\n# " + what +
                     " formulas, as the conversation prints them:\n"};
  write_closed_box_figures(report, "# ", d);
  out.report = std::move(report.text);
  out.formulas = {{"vb_cu_ft", d.vb, 2},
                  {"qtc", d.qtc, 3},
                  {"fc_hz", d.fc, 2},
                  {"f3_hz", d.f3, 2},
                  {"ripple_db", d.ripple, 3}};
  if (!impossible && !all_positive({d.vb, d.qtc, d.fc, d.f3})) impossible = out_of_range;
  if (impossible) {
    out.warnings.push_back(*impossible);
  } else {
    out.model = closed_box_model(wide(d.fc), wide(d.qtc));
    out.limits = closed_limits(r, {wide(d.fc), wide(d.qtc)});
  }
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(r.driver.fs, d.fc));
  return out;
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
  const double ratio = wide(fb) / wide(r.driver.fs);
  if (ratio > farthest_tuning_ratio || ratio < 1.0 / farthest_tuning_ratio) {
    out.warnings.push_back("tuned to " + conversation_fixed(fb, 2) + " Hz, " +
                           fixed_text(ratio, 2) +
                           " times Fs: so far from the driver's resonance the box's model "
                           "means little");
  }
}

// The design's vents, by the conversation's own formula for their length.
design_vent vent_of(const response_request& r, const std::string& what, float vb, float fb,
                    response_design& out) {
  design_vent v;
  v.count = r.vent.count;
  v.diameter = *r.vent.diameter;
  v.length = calculate(what, [&] {
    return vent_length_for_diameter(vb, fb, v.diameter, static_cast<double>(v.count));
  });
  const double diameter_m = wide(v.diameter) * metres_per_inch;
  v.area = vent_area(v.count, diameter_m);
  v.pipe_resonance_hz = vent_pipe_resonance(diameter_m, wide(v.length) * metres_per_inch);
  if (!(v.length > 0.0f)) {
    out.warnings.push_back("has vents too narrow for its tuning: a vent of " +
                           conversation_fixed(v.diameter, 2) + " in comes out " +
                           conversation_fixed(v.length, 2) +
                           " in long; give a wider --vent-diameter or more --vents");
  }
  return v;
}

response_design vented_design_of(const response_request& r, const std::string& what,
                                 const vented_design& d) {
  const float fb = r.fb.value_or(d.fb);
  response_design out;
  out.kind = box_kind::vented;
  out.legend = "vented, Vb " + conversation_fixed(d.vb, 2) + " cu ft, Fb " +
               conversation_fixed(fb, 2) + " Hz, Ql " + conversation_fixed(r.ql, 2);
  report_text report{"# " + what + ": " + out.legend + "\n# " + what +
                     " formulas, as the conversation prints them:\n"};
  // The conversation's warning, as a comment of the table.
  if (qts_too_high_for_vented(r.driver.qts)) {
    report.write("# ");
    report.write(qts_too_high_warning);
  }
  write_vented_figures(report, "# ", r.driver, d);
  if (r.fb) {
    out.tuned_fb = fb;
    report.write("# " + what + " tuned to Fb " + conversation_fixed(fb, 2) +
                 " Hz instead of the formulas' " + conversation_fixed(d.fb, 2) +
                 " Hz: its curve is the tuned box's\n");
  }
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
  if (r.vent.diameter) out.vent = vent_of(r, what, d.vb, fb, out);
  if (all_positive({d.vb, d.f3, fb})) {
    const small_signal driver{wide(r.driver.qts), wide(r.driver.vas) * cubic_metres_per_cubic_foot,
                              wide(r.driver.fs)};
    const vented_box box{wide(d.vb) * cubic_metres_per_cubic_foot, wide(fb), wide(r.ql)};
    out.model = vented_box_model(driver, box);
    out.limits = vented_limits(r, box, out.vent ? out.vent->area : 0.0);
  } else {
    out.warnings.emplace_back(out_of_range);
  }
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(r.driver.fs, fb));
  return out;
}

response_design closed_design_for(const response_request& r, const design_request& wanted,
                                  const std::string& what) {
  if (wanted.by == design_by::qtc) {
    require_chain_for_qtc(r, wanted.value);
    const closed_box_design d =
        calculate(what, [&] { return closed_box_for_qtc(r.driver, wanted.value, r.filled); });
    return closed_design(r, what, d, impossible_qtc(r, wanted.value, d));
  }
  const closed_box_design d =
      calculate(what, [&] { return closed_box_for_volume(r.driver, wanted.value, r.filled); });
  return closed_design(r, what, d, std::nullopt);
}

response_design vented_design_for(const response_request& r, const design_request& wanted,
                                  const std::string& what) {
  if (wanted.by == design_by::f3) {
    return vented_design_of(r, what,
                            calculate(what, [&] { return design_for_f3(r.driver, wanted.value); }));
  }
  return vented_design_of(
      r, what, calculate(what, [&] { return design_for_volume(r.driver, wanted.value); }));
}

}  // namespace

std::vector<response_design> make_designs(const response_request& r) {
  const std::size_t count = r.designs.size();
  if (count > max_designs) {
    throw usage_error("at most " + std::to_string(max_designs) + " designs at once, not " +
                      std::to_string(count));
  }
  std::vector<response_design> designs;
  const auto what = [&] { return "design " + std::to_string(designs.size() + 1); };
  if (r.kind == box_kind::closed) {
    if (count == 0) throw usage_error("closed needs at least one --qtc or --vb");
    for (const design_request& d : r.designs) designs.push_back(closed_design_for(r, d, what()));
    return designs;
  }
  if (count == 0) {
    designs.push_back(
        vented_design_of(r, what(), calculate(what(), [&] { return alignment_design(r.driver); })));
  }
  for (const design_request& d : r.designs) designs.push_back(vented_design_for(r, d, what()));
  return designs;
}

}  // namespace ovantic
