#include "response/designs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response/response_error.h"

namespace ovantic {
namespace {

response_request closed_request(const std::vector<float>& qtc, bool filled = false) {
  response_request r;
  r.groups.push_back(group_of_kind(box_kind::closed));
  r.driver.qts = 0.35f;
  r.driver.vas = 3.0f;
  r.driver.fs = 25.0f;
  for (const float q : qtc) r.groups[0].designs.push_back({design_by::qtc, q});
  r.groups[0].filled = filled;
  return r;
}

int status_of(const response_request& r, std::string& message) {
  try {
    make_designs(r);
  } catch (const response_error& e) {
    message = e.message;
    return e.status;
  }
  return 0;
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
    const auto designs = make_designs(closed_request({c.qtc}, c.filled));
    ASSERT_EQ(designs.size(), 1u);
    EXPECT_EQ(designs[0].model.has_value(), c.built) << c.qtc;
    EXPECT_EQ(designs[0].warnings.empty(), c.built) << c.qtc;
  }
  const auto negative = make_designs(closed_request({0.3f}));
  EXPECT_EQ(negative[0].warnings,
            std::vector<std::string>{
                "it cannot be built: a Qtc of 0.3 needs a box of negative volume; with Qts 0.35 in "
                "an unfilled box it must lie above 0.33816424, the Qtc of a box of infinite "
                "volume"});
  EXPECT_NE(negative[0].report.find("# Vb = -13.69 cu ft\n"), std::string::npos)
      << negative[0].report;
  EXPECT_EQ(make_designs(closed_request({12.0f}))[0].warnings,
            std::vector<std::string>{"it cannot be built: no box reaches a Qtc of 12; in an "
                                     "unfilled box it must lie below the box's loss Q of 10"});

  std::string message;
  EXPECT_EQ(status_of(closed_request({10.0f}), message), status_usage);
  EXPECT_EQ(message,
            "--qtc 10: no box gives this Qtc with Qts 0.35; it must lie above 0.33816424 and "
            "below 10");
  EXPECT_EQ(status_of(closed_request({5.0f}, true), message), status_usage);
}

TEST(make_designs, reports_a_design_fault_and_too_many_designs) {
  std::string message;
  // Vas / effective volume beyond the 32-bit range.
  response_request overflow = closed_request({});
  overflow.driver.vas = 3e38f;
  overflow.groups[0].designs = {{design_by::volume, 1e-10f}};
  EXPECT_EQ(status_of(overflow, message), status_design_fault);
  EXPECT_EQ(message, "design 1: the calculation meets an overflow");

  EXPECT_EQ(status_of(closed_request(std::vector<float>(max_designs + 1, 1.0f)), message),
            status_usage);
  EXPECT_EQ(message, "at most 16 designs at once, not 17");
  EXPECT_EQ(status_of(closed_request({}), message), status_usage);
}

// The limit counts the designs of every kind together: 16 are taken, 17 are not.
TEST(make_designs, takes_designs_up_to_the_limit) {
  EXPECT_EQ(make_designs(closed_request(std::vector<float>(max_designs, 1.0f))).size(), 16u);
  response_request vented;
  vented.groups.push_back(group_of_kind(box_kind::vented));
  vented.driver = closed_request({}).driver;
  std::vector<design_request>& wanted = vented.groups[0].designs;
  wanted.assign(8, {design_by::volume, 2.0f});
  wanted.insert(wanted.end(), 8, {design_by::f3, 30.0f});
  EXPECT_EQ(make_designs(vented).size(), 16u);
  wanted.push_back({design_by::f3, 30.0f});
  std::string message;
  EXPECT_EQ(status_of(vented, message), status_usage);
  EXPECT_EQ(message, "at most 16 designs at once, not 17");
}

TEST(make_designs, writes_the_vented_report_and_a_chosen_tuning) {
  response_request r;
  r.groups.push_back(group_of_kind(box_kind::vented));
  r.driver.qts = 0.4f;
  r.driver.vas = 2.0f;
  r.driver.fs = 30.0f;
  r.groups[0].fb = 30.0f;
  const auto designs = make_designs(r);
  ASSERT_EQ(designs.size(), 1u);
  EXPECT_EQ(designs[0].legend, "vented, Vb 2.16 cu ft, Fb 30.00 Hz, Ql 7.00");
  EXPECT_EQ(designs[0].report,
            "# design 1: vented, Vb 2.16 cu ft, Fb 30.00 Hz, Ql 7.00\n"
            "# design 1 formulas, as the conversation prints them:\n"
            "# Vas: 2.00 cu ft.\n# Fs: 30.00 Hz\n# Vb: 2.16 cu ft.\n# F3: 28.13 Hz\n"
            "# Fb: 28.74 Hz\n# max ref efficiency: 0.53 %\n# app ref efficiency: 0.34 %\n"
            "# Ripple: 0.10 dB\n"
            "# design 1 tuned to Fb 30.00 Hz instead of the formulas' 28.74 Hz: its curve is the "
            "tuned box's\n");
  ASSERT_TRUE(designs[0].model.has_value());
  EXPECT_DOUBLE_EQ(designs[0].model->f0, 30.0);
}

}  // namespace
}  // namespace ovantic
