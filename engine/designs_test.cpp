#include "engine/designs.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace ovantic {
namespace {

study closed_study(const std::vector<float>& qtc, bool filled = false) {
  study s;
  s.groups.push_back({});
  s.driver.conversation.qts = 0.35f;
  s.driver.conversation.vas = 3.0f;
  s.driver.conversation.fs = 25.0f;
  for (const float q : qtc) s.groups[0].designs.push_back({design_by::qtc, q});
  s.groups[0].filled = filled;
  return s;
}

// The failure that `s` ends with; nothing when its designs are made.
std::optional<study_failure> failure_of(const study& s) {
  try {
    make_designs(s);
  } catch (const study_error& e) {
    return e.what;
  }
  return std::nullopt;
}

// A Qtc gives a box only between the Qtc of an infinite box and the box's loss Q. Outside,
// the design keeps the conversation's figures and gets a warning and no response; at the
// loss Q itself the chain would divide by zero, and the Qtc is refused.
TEST(make_designs, builds_only_a_qtc_that_some_box_gives) {
  const struct {
    float qtc;
    bool filled;
    bool built;
  } cases[] = {
      {0.34f, false, true},    // just above the infinite box's 0.338
      {0.3f, false, false},    // below it: a negative volume
      {0.338f, false, false},  // at it, within the 32-bit roundings
      {0.35f, false, true},    // the driver's Qts is still above the limit
      {9.99f, false, true},    // just below the loss Q
      {12.0f, false, false},   // above it: a negative Fc
      {4.99f, true, true},     // just below a filled box's loss Q
      {0.3f, true, false},
  };
  for (const auto& c : cases) {
    const auto designs = make_designs(closed_study({c.qtc}, c.filled));
    ASSERT_EQ(designs.size(), 1u);
    EXPECT_EQ(designs[0].model.has_value(), c.built) << c.qtc;
    EXPECT_EQ(designs[0].warnings.empty(), c.built) << c.qtc;
  }
  // The conversation's figures stay, with the bound that the Qtc is outside.
  const design negative = make_designs(closed_study({0.3f}))[0];
  EXPECT_NEAR(negative.closed.vb, -13.69, 0.005);  // as the conversation prints it
  const auto* below = std::get_if<warning::qtc_below_infinite_box>(&negative.warnings[0]);
  ASSERT_NE(below, nullptr);
  EXPECT_EQ(below->lowest, 0.33816424f);
  const auto above = make_designs(closed_study({12.0f}))[0].warnings;
  ASSERT_TRUE(std::holds_alternative<warning::qtc_above_loss_q>(above[0]));
  EXPECT_EQ(std::get<warning::qtc_above_loss_q>(above[0]).loss_q, 10.0f);

  const auto at_loss_q = failure_of(closed_study({10.0f}));
  ASSERT_TRUE(at_loss_q && std::holds_alternative<failure::qtc_given_by_no_box>(*at_loss_q));
  EXPECT_EQ(std::get<failure::qtc_given_by_no_box>(*at_loss_q).lowest, 0.33816424f);
  EXPECT_TRUE(failure_of(closed_study({5.0f}, true)).has_value());
}

TEST(make_designs, reports_a_calculation_fault_and_too_many_designs) {
  // Vas / effective volume beyond the 32-bit range.
  study overflow = closed_study({});
  overflow.driver.conversation.vas = 3e38f;
  overflow.groups[0].designs = {{design_by::volume, 1e-10f}};
  const auto fault = failure_of(overflow);
  ASSERT_TRUE(fault && std::holds_alternative<failure::calculation_fault>(*fault));
  EXPECT_EQ(std::get<failure::calculation_fault>(*fault).design, 1u);
  EXPECT_EQ(std::get<failure::calculation_fault>(*fault).condition, fp_condition::overflow);

  const auto too_many = failure_of(closed_study(std::vector<float>(max_designs + 1, 1.0f)));
  ASSERT_TRUE(too_many && std::holds_alternative<failure::too_many_designs>(*too_many));
  EXPECT_EQ(std::get<failure::too_many_designs>(*too_many).count, 17u);
  const auto none = failure_of(closed_study({}));
  EXPECT_TRUE(none && std::holds_alternative<failure::closed_group_without_designs>(*none));
}

// The limit counts the designs of every kind together: 16 are taken, 17 are not.
TEST(make_designs, takes_designs_up_to_the_limit) {
  EXPECT_EQ(make_designs(closed_study(std::vector<float>(max_designs, 1.0f))).size(), 16u);
  study vented = closed_study({});
  vented.groups[0].kind = box_kind::vented;
  std::vector<design_request>& wanted = vented.groups[0].designs;
  wanted.assign(8, {design_by::volume, 2.0f});
  wanted.insert(wanted.end(), 8, {design_by::f3, 30.0f});
  EXPECT_EQ(make_designs(vented).size(), 16u);
  wanted.push_back({design_by::f3, 30.0f});
  EXPECT_TRUE(failure_of(vented).has_value());
}

// A vented group with no design makes the conversation's alignment, one design that counts
// toward the limit like any other.
TEST(make_designs, counts_a_bare_vented_group_toward_the_limit) {
  study s = closed_study(std::vector<float>(max_designs - 1, 1.0f));
  s.groups.push_back({});
  s.groups.back().kind = box_kind::vented;
  const auto designs = make_designs(s);
  ASSERT_EQ(designs.size(), 16u);
  EXPECT_EQ(designs.back().kind, box_kind::vented);

  s.groups[0].designs.push_back({design_by::qtc, 1.0f});
  const auto too_many = failure_of(s);
  ASSERT_TRUE(too_many && std::holds_alternative<failure::too_many_designs>(*too_many));
  EXPECT_EQ(std::get<failure::too_many_designs>(*too_many).count, 17u);
}

// A tuning more than four times Fs, or less than a quarter of it, is warned of with its
// ratio to Fs; one just inside either bound is not.
TEST(make_designs, warns_of_a_tuning_far_from_resonance_either_way) {
  const struct {
    float fb;
    bool warned;
  } cases[] = {
      {7.4f, true},     // 0.247 Fs
      {7.6f, false},    // 0.253 Fs
      {30.0f, false},   // at Fs
      {119.0f, false},  // 3.97 Fs
      {121.0f, true},   // 4.03 Fs
  };
  for (const auto& c : cases) {
    study s = closed_study({});
    s.groups[0].kind = box_kind::vented;
    s.driver.conversation = {{}, 0.4f, 2.0f, 30.0f};
    s.groups[0].fb = c.fb;
    const std::vector<design_warning> warnings = make_designs(s).at(0).warnings;
    const warning::tuned_far* far = nullptr;
    for (const design_warning& w : warnings) {
      if (const auto* x = std::get_if<warning::tuned_far>(&w)) far = x;
    }
    ASSERT_EQ(far != nullptr, c.warned) << c.fb;
    if (far == nullptr) continue;
    EXPECT_EQ(far->fb, c.fb);
    EXPECT_NEAR(far->ratio, static_cast<double>(c.fb) / 30.0, 1e-6) << c.fb;
  }
}

// A tuning given for the group replaces the formulas' Fb in the curve, and the design keeps
// both.
TEST(make_designs, tunes_a_vented_box_to_the_chosen_frequency) {
  study s = closed_study({});
  s.groups[0].kind = box_kind::vented;
  s.driver.conversation = {{}, 0.4f, 2.0f, 30.0f};
  s.groups[0].fb = 30.0f;
  const auto designs = make_designs(s);
  ASSERT_EQ(designs.size(), 1u);
  EXPECT_EQ(designs[0].tuned_fb, 30.0f);
  EXPECT_NEAR(designs[0].vented.fb, 28.74, 0.005);  // the formulas' Fb
  ASSERT_TRUE(designs[0].model.has_value());
  EXPECT_DOUBLE_EQ(designs[0].model->f0, 30.0);  // sqrt(Fs Fb)
}

}  // namespace
}  // namespace ovantic
