#include "response/designs.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "acoustics/units.h"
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

// Every figure that the response is drawn from must be finite and above zero.
void require_positive(const std::string& what, std::initializer_list<float> figures) {
  for (const float f : figures) {
    if (!(f > 0.0f) || !std::isfinite(f)) {
      throw design_fault(what + ": the design's figures are out of range for a response");
    }
  }
}

response_design closed_design(const response_request& r, const std::string& what,
                              const closed_box_design& d) {
  response_design out;
  out.legend =
      "Qtc " + conversation_fixed(d.qtc, 3) + ", Vb " + conversation_fixed(d.vb, 2) + " cu ft";
  if (r.filled) out.legend += ", filled";
  report_text report{"# " + what + ": closed, " + out.legend + "\n"};
  write_closed_box_figures(report, "# ", d);
  out.report = std::move(report.text);
  require_positive(what, {d.vb, d.qtc, d.fc, d.f3});
  out.model = closed_box_model(wide(d.fc), wide(d.qtc));
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(r.driver.fs, d.fc));
  return out;
}

// A Qtc that the chain turns into a box: between the Qtc of an infinite box (the driver's
// Qts with the box's losses) and the loss Q, where the volume would come out infinite,
// negative or zero.
void require_box_for_qtc(const response_request& r, float qtc, const std::string& what) {
  const fill_row& row = fill_table[r.filled ? 1 : 0];
  const float qts = r.driver.qts;
  const float lowest = calculate(what, [&] { return q_with_losses(qts, row.loss_q); });
  // At the loss Q itself the chain divides by zero; the test comes first.
  const bool possible = qtc < row.loss_q && calculate(what, [&] {
                          return ratio_from_q(q_without_losses(qtc, row.loss_q), qts) > 1.0f;
                        });
  if (!possible) {
    throw usage_error("--qtc " + shortest(qtc) + ": no box gives this Qtc with Qts " +
                      shortest(qts) + (r.filled ? " in a filled box" : "") +
                      "; it must lie above " + shortest(lowest) + " and below " +
                      shortest(row.loss_q));
  }
}

response_design vented_design_of(const response_request& r, const std::string& what,
                                 const vented_design& d) {
  const float fb = r.fb.value_or(d.fb);
  response_design out;
  out.legend =
      "Vb " + conversation_fixed(d.vb, 2) + " cu ft, Fb " + conversation_fixed(fb, 2) + " Hz";
  report_text report{"# " + what + ": vented, " + out.legend + ", Ql " +
                     conversation_fixed(r.ql, 2) + "\n"};
  // The conversation's warning, as a comment of the table.
  if (qts_too_high_for_vented(r.driver.qts)) {
    report.write("# ");
    report.write(qts_too_high_warning);
  }
  write_vented_figures(report, "# ", r.driver, d);
  if (r.fb) report.write("# Tuned to Fb: " + conversation_fixed(fb, 2) + " Hz\n");
  out.report = std::move(report.text);
  require_positive(what, {d.vb, d.f3, fb});
  const small_signal driver{wide(r.driver.qts), wide(r.driver.vas) * cubic_metres_per_cubic_foot,
                            wide(r.driver.fs)};
  out.model =
      vented_box_model(driver, {wide(d.vb) * cubic_metres_per_cubic_foot, wide(fb), wide(r.ql)});
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(r.driver.fs, fb));
  return out;
}

response_design closed_design_for(const response_request& r, const design_request& wanted,
                                  const std::string& what) {
  if (wanted.by == design_by::qtc) {
    require_box_for_qtc(r, wanted.value, what);
    return closed_design(r, what, calculate(what, [&] {
                           return closed_box_for_qtc(r.driver, wanted.value, r.filled);
                         }));
  }
  return closed_design(r, what, calculate(what, [&] {
                         return closed_box_for_volume(r.driver, wanted.value, r.filled);
                       }));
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
