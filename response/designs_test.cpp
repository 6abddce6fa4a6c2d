#include "response/designs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response/response_error.h"

namespace ovantic {
namespace {

response_request closed_request(std::vector<float> qtc, bool filled = false) {
  response_request r;
  r.kind = box_kind::closed;
  r.driver.qts = 0.35f;
  r.driver.vas = 3.0f;
  r.driver.fs = 25.0f;
  r.qtc = std::move(qtc);
  r.filled = filled;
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

// A Qtc gives a box only between the Qtc of an infinite box and the box's loss Q.
TEST(make_designs, takes_only_a_qtc_that_some_box_gives) {
  const struct {
    float qtc;
    bool filled;
    int status;
  } cases[] = {
      {0.34f, false, 0},   // just above the infinite box's 0.338
      {0.3f, false, 2},    // below it: a negative volume
      {0.338f, false, 2},  // at it, within the 32-bit roundings
      {0.35f, false, 0},   // the driver's Qts is still above the limit
      {9.99f, false, 0},   // just below the loss Q
      {10.0f, false, 2},   // the loss Q: the chain would divide by zero
      {12.0f, false, 2},   // above it: a negative Fc
      {5.0f, true, 2},     // a filled box's loss Q
      {0.3f, true, 2},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(status_of(closed_request({c.qtc}, c.filled), message), c.status)
        << c.qtc << " " << message;
  }
  std::string message;
  status_of(closed_request({0.3f}), message);
  EXPECT_EQ(message,
            "--qtc 0.3: no box gives this Qtc with Qts 0.35; it must lie above 0.33816424 and "
            "below 10");
}

TEST(make_designs, reports_a_design_fault_and_too_many_designs) {
  std::string message;
  // Vas / effective volume beyond the 32-bit range.
  response_request overflow = closed_request({});
  overflow.driver.vas = 3e38f;
  overflow.vb = {1e-10f};
  EXPECT_EQ(status_of(overflow, message), status_design_fault);
  EXPECT_EQ(message, "design 1: the calculation meets an overflow");

  EXPECT_EQ(status_of(closed_request(std::vector<float>(max_designs + 1, 1.0f)), message),
            status_usage);
  EXPECT_EQ(message, "at most 16 designs at once, not 17");
  EXPECT_EQ(status_of(closed_request({}), message), status_usage);
}

// The limit counts the designs of every option together: 16 are taken, 17 are not.
TEST(make_designs, takes_designs_up_to_the_limit) {
  EXPECT_EQ(make_designs(closed_request(std::vector<float>(max_designs, 1.0f))).size(), 16u);
  response_request vented;
  vented.kind = box_kind::vented;
  vented.driver = closed_request({}).driver;
  vented.vb.assign(8, 2.0f);
  vented.f3.assign(8, 30.0f);
  EXPECT_EQ(make_designs(vented).size(), 16u);
  vented.f3.push_back(30.0f);
  std::string message;
  EXPECT_EQ(status_of(vented, message), status_usage);
  EXPECT_EQ(message, "at most 16 designs at once, not 17");
}

TEST(make_designs, writes_the_vented_report_and_a_chosen_tuning) {
  response_request r;
  r.kind = box_kind::vented;
  r.driver.qts = 0.4f;
  r.driver.vas = 2.0f;
  r.driver.fs = 30.0f;
  r.fb = 30.0f;
  const auto designs = make_designs(r);
  ASSERT_EQ(designs.size(), 1u);
  EXPECT_EQ(designs[0].legend, "Vb 2.16 cu ft, Fb 30.00 Hz");
  EXPECT_EQ(designs[0].report,
            "# design 1: vented, Vb 2.16 cu ft, Fb 30.00 Hz, Ql 7.00\n"
            "# Vas: 2.00 cu ft.\n# Fs: 30.00 Hz\n# Vb: 2.16 cu ft.\n# F3: 28.13 Hz\n"
            "# Fb: 28.74 Hz\n# max ref efficiency: 0.53 %\n# app ref efficiency: 0.34 %\n"
            "# Ripple: 0.10 dB\n# Tuned to Fb: 30.00 Hz\n");
  EXPECT_DOUBLE_EQ(designs[0].model.f0, 30.0);
}

}  // namespace
}  // namespace ovantic
