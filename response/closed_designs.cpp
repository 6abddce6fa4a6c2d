#include "response/closed_designs.h"

#include <cmath>
#include <optional>

#include "closed_box/closed_box_calc.h"
#include "closed_box/closed_box_report.h"
#include "response/design_steps.h"

namespace ovantic {
namespace {

// Why no box gives `qtc` with this driver and fill, or nothing when one does: the Qtc must
// lie between that of an infinite box (the driver's Qts with the box's losses) and the loss
// Q, where the volume comes out infinite, negative or zero.
std::optional<std::string> impossible_qtc(const response_request& r, const design_group& g,
                                          float qtc, const closed_box_design& d) {
  const fill_row& row = fill_table[g.filled ? 1 : 0];
  const std::string box = g.filled ? "a filled box" : "an unfilled box";
  if (qtc > row.loss_q) {
    return "it cannot be built: no box reaches a Qtc of " + shortest(qtc) + "; in " + box +
           " it must lie below the box's loss Q of " + shortest(row.loss_q);
  }
  if (!(d.vb > 0.0f)) {
    const float lowest = calculate("", [&] { return q_with_losses(r.driver.qts, row.loss_q); });
    return "it cannot be built: a Qtc of " + shortest(qtc) +
           " needs a box of negative volume; with Qts " + shortest(r.driver.qts) + " in " + box +
           " it must lie above " + shortest(lowest) + ", the Qtc of a box of infinite volume";
  }
  return std::nullopt;
}

// Where the chain would divide by zero, as the conversation does: a usage error with the
// Qtc's limits instead.
void require_chain_for_qtc(const response_request& r, const design_group& g, float qtc) {
  const fill_row& row = fill_table[g.filled ? 1 : 0];
  // At either end of the Qtcs that boxes give the chain divides by zero, as the conversation
  // does: at the loss Q in its first step, at the Qtc of an infinite box where the
  // compliance ratio comes out 0.
  const auto infinite_box = [&] {
    return compliance_from_ratio(ratio_from_q(q_without_losses(qtc, row.loss_q), r.driver.qts)) ==
           0.0f;
  };
  if (qtc != row.loss_q && !calculate("", infinite_box)) return;
  const float lowest = calculate("", [&] { return q_with_losses(r.driver.qts, row.loss_q); });
  throw usage_error("--qtc " + shortest(qtc) + ": no box gives this Qtc with Qts " +
                    shortest(r.driver.qts) + (g.filled ? " in a filled box" : "") +
                    "; it must lie above " + shortest(lowest) + " and below " +
                    shortest(row.loss_q));
}

response_design closed_design(const response_request& r, const design_group& g,
                              const std::string& what, const closed_box_design& d,
                              std::optional<std::string> impossible) {
  response_design out;
  out.kind = box_kind::closed;
  out.vb = d.vb;
  out.legend = "closed, Vb " + conversation_fixed(d.vb, 2) + " cu ft, Qtc " +
               conversation_fixed(d.qtc, 3) + ", Fc " + conversation_fixed(d.fc, 2) + " Hz, " +
               (g.filled ? "filled" : "unfilled");
  report_text report{"# " + what + ": " + out.legend + "\n# " + what +
                     " formulas, as the conversation prints them:\n"};
  write_closed_box_figures(report, d);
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
    out.limits = closed_limits(r, g, {wide(d.fc), wide(d.qtc)});
  }
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(r.driver.fs, d.fc));
  return out;
}

}  // namespace

response_design closed_design_for(const response_request& r, const design_group& g,
                                  const design_request& wanted, const std::string& what) {
  if (wanted.by == design_by::qtc) {
    require_chain_for_qtc(r, g, wanted.value);
    const closed_box_design d =
        calculate(what, [&] { return closed_box_for_qtc(r.driver, wanted.value, g.filled); });
    return closed_design(r, g, what, d, impossible_qtc(r, g, wanted.value, d));
  }
  const closed_box_design d =
      calculate(what, [&] { return closed_box_for_volume(r.driver, wanted.value, g.filled); });
  return closed_design(r, g, what, d, std::nullopt);
}

}  // namespace ovantic
