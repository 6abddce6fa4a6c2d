#include "engine/closed_designs.h"

#include <cmath>
#include <optional>

#include "closed_box/closed_box_calc.h"
#include "engine/calculation.h"
#include "engine/evaluate.h"

namespace ovantic {
namespace {

// The Qtc of a box of infinite volume: the driver's Qts with the box's losses.
float infinite_box_qtc(const study& s, const fill_row& row, std::size_t number) {
  return calculate(number, calculation_step::infinite_box_qtc,
                   [&] { return q_with_losses(s.driver.conversation.qts, row.loss_q); });
}

// Why no box gives `qtc` with this driver and fill, or nothing when one does: the Qtc must
// lie between that of an infinite box and the loss Q, where the volume comes out infinite,
// negative or zero.
std::optional<design_warning> impossible_qtc(const study& s, const study_group& g, float qtc,
                                             const closed_box_design& d, std::size_t number) {
  const fill_row& row = fill_table[g.filled ? 1 : 0];
  if (qtc > row.loss_q) return warning::qtc_above_loss_q{qtc, row.loss_q, g.filled};
  if (!(d.vb > 0.0f)) {
    const float lowest = infinite_box_qtc(s, row, number);
    // Within the Qtcs that boxes give, a volume of zero is one too small for 32 bits.
    if (qtc > lowest && d.vb == 0.0f) return warning::volume_underflows{s.driver.conversation.vas};
    return warning::qtc_below_infinite_box{qtc, s.driver.conversation.qts, lowest, g.filled};
  }
  return std::nullopt;
}

// Where the chain would divide by zero, as the conversation does: the study's error with
// the Qtc's limits instead.
void require_chain_for_qtc(const study& s, const study_group& g, float qtc, std::size_t number) {
  const fill_row& row = fill_table[g.filled ? 1 : 0];
  // At either end of the Qtcs that boxes give the chain divides by zero, as the conversation
  // does: at the loss Q in its first step, at the Qtc of an infinite box where the
  // compliance ratio comes out 0.
  const auto infinite_box = [&] {
    return compliance_from_ratio(
               ratio_from_q(q_without_losses(qtc, row.loss_q), s.driver.conversation.qts)) == 0.0f;
  };
  if (qtc != row.loss_q && !calculate(number, calculation_step::box_for_qtc, infinite_box)) {
    return;
  }
  throw study_error{failure::qtc_given_by_no_box{
      qtc, s.driver.conversation.qts, infinite_box_qtc(s, row, number), row.loss_q, g.filled}};
}

design closed_design(const study& s, const study_group& g, std::size_t number,
                     const closed_box_design& d, std::optional<design_warning> impossible) {
  design out;
  out.kind = box_kind::closed;
  out.number = number;
  out.closed = d;
  out.filled = g.filled;
  out.vb = d.vb;
  if (!impossible && !all_positive({d.vb, d.qtc, d.fc, d.f3})) impossible = warning::out_of_range{};
  if (impossible) {
    out.warnings.push_back(*impossible);
  } else {
    out.model = closed_box_model(wide(d.fc), wide(d.qtc));
    out.circuit = closed_circuit_of(s, g, {wide(d.fc), wide(d.qtc)});
  }
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(s.driver.conversation.fs, d.fc));
  return out;
}

}  // namespace

design closed_design_for(const study& s, const study_group& g, const design_request& wanted,
                         std::size_t number) {
  const driver_params& driver = s.driver.conversation;
  if (wanted.by == design_by::qtc) {
    require_chain_for_qtc(s, g, wanted.value, number);
    const closed_box_design d = calculate(number, calculation_step::box_for_qtc, [&] {
      return closed_box_for_qtc(driver, wanted.value, g.filled);
    });
    return closed_design(s, g, number, d, impossible_qtc(s, g, wanted.value, d, number));
  }
  const closed_box_design d = calculate(number, calculation_step::box_for_volume, [&] {
    return closed_box_for_volume(driver, wanted.value, g.filled);
  });
  return closed_design(s, g, number, d, std::nullopt);
}

}  // namespace ovantic
