#include "closed_box/closed_box_calc.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "shell/arithmetic.h"
#include "shell/byte_stream.h"
#include "shell/number_format.h"

namespace ovantic {
namespace {

enum class chain { qtc, volume };

closed_box_design run(chain which, float qts, float vas, float fs, float wanted, bool filled) {
  driver_params driver;
  driver.qts = qts, driver.vas = vas, driver.fs = fs;
  return which == chain::qtc ? closed_box_for_qtc(driver, wanted, filled)
                             : closed_box_for_volume(driver, wanted, filled);
}

std::string fixed(float value, int decimals) {
  char buffer[fixed_buffer_size];
  return std::string(buffer, format_fixed(value, decimals, buffer));
}

// The five results as the report prints them.
std::string printed(const closed_box_design& d) {
  return fixed(d.vb, 2) + " " + fixed(d.qtc, 3) + " " + fixed(d.fc, 2) + " " + fixed(d.f3, 2) +
         " " + fixed(d.ripple, 3);
}

// Collects the domain messages of sqrt, pow and log10 for the life of the object.
struct diagnostics_capture {
  string_sink sink;
  diagnostics_scope scope{sink};
  const std::string& text() const { return sink.text; }
};

constexpr float inf = std::numeric_limits<float>::infinity();

struct design_case {
  chain which;
  float qts, vas, fs, wanted;
  bool filled;
  const char* printed;  // Vb Qtc Fc F3 ripple
};

const design_case design_cases[] = {
    // Four hand-checked designs.
    {chain::volume, 0.35f, 3.0f, 25.0f, 1.0f, false, "1.00 0.654 50.00 54.37 0.000"},
    {chain::volume, 0.35f, 3.0f, 25.0f, 1.0f, true, "1.00 0.579 46.77 59.27 0.000"},
    {chain::qtc, 0.35f, 3.0f, 25.0f, 1.0f, false, "0.33 1.000 79.37 62.39 1.249"},
    {chain::qtc, 0.4f, 2.0f, 30.0f, 0.8f, true, "0.36 0.800 71.43 64.08 0.213"},
    // A response term just above zero: no peak.
    {chain::qtc, 0.35f, 3.0f, 25.0f, 0.707f, false, "0.81 0.707 54.34 54.35 0.000"},
    // Above the loss Q: negative lossless Q, Fc and F3.
    {chain::qtc, 0.35f, 3.0f, 25.0f, 12.0f, false, "0.00 12.000 -4285.71 -2761.65 21.591"},
    {chain::qtc, 0.35f, 2.5f, 28.0f, 5.0f, false, "0.00 5.000 800.00 518.55 14.023"},
    // A lossless Q between 0 and Qts: negative Vb.
    {chain::qtc, 0.5f, 2.0f, 30.0f, 0.4f, false, "-6.55 0.400 25.00 52.88 0.000"},
    // Negative volumes larger than the effective one: the volume is reported as typed.
    {chain::volume, 0.35f, 3.0f, 25.0f, -6.0f, false, "-6.00 0.242 17.68 68.94 0.000"},
    {chain::volume, 0.35f, 2.5f, 28.0f, -6.0f, false, "-6.00 0.260 21.39 76.60 0.000"},
    // The response term is rounded to 32 bits (-1.99999988) before the ripple uses it.
    {chain::qtc, 0.35f, 2.5f, 28.0f, 4095.0f, false, "0.00 4095.000 -801.96 -516.14 69.237"},
    // 1 / qtc^2 just inside the 32-bit range.
    {chain::qtc, 0.35f, 2.5f, 28.0f, 5.43e-20f, false, "-2.50 0.000 0.00 80.00 0.000"},
    {chain::qtc, 0.35f, 3.0f, 0.0f, 1.0f, false, "0.33 1.000 0.00 0.00 1.249"},
    {chain::qtc, 0.35f, 0.0f, 25.0f, 1.0f, false, "0.00 1.000 79.37 62.39 1.249"},
    // Vas 0 in the volume chain: resonance ratio 1, Fc equal to Fs, lossless Q equal to Qts.
    {chain::volume, 0.35f, 0.0f, 25.0f, 1.0f, false, "1.00 0.338 25.00 65.62 0.000"},
    // A negative zero Vb prints without its sign.
    {chain::qtc, 0.35f, 0.0f, 28.0f, 0.3f, false, "0.00 0.300 24.74 75.13 0.000"},
    {chain::qtc, 0.35f, inf, 28.0f, 1.0f, false, "inf 1.000 88.89 69.88 1.249"},
    // Large enough that the filled factor's last bits show: the float nearest 1.2, not 1.2.
    {chain::qtc, 0.35f, 3e6f, 25.0f, 1.0f, true, "212673.59 1.000 89.29 70.19 1.249"},
};

TEST(closed_box_chains, print_hand_checked_and_edge_designs) {
  for (const design_case& c : design_cases) {
    SCOPED_TRACE(::testing::Message() << (c.which == chain::qtc ? "qtc" : "volume") << " qts "
                                      << c.qts << " vas " << c.vas << " fs " << c.fs << " wanted "
                                      << c.wanted << (c.filled ? " filled" : " not filled"));
    diagnostics_capture diagnostics;
    const closed_box_design design = run(c.which, c.qts, c.vas, c.fs, c.wanted, c.filled);
    EXPECT_EQ(printed(design), c.printed);
    EXPECT_EQ(diagnostics.text(), "");
  }
}

struct fault_case {
  chain which;
  float qts, vas, fs, wanted;
  bool filled;
  fp_condition condition;
  const char* messages;
};

constexpr auto division_by_zero = fp_condition::division_by_zero;
constexpr auto invalid_operation = fp_condition::invalid_operation;
constexpr auto overflow = fp_condition::overflow;

const fault_case fault_cases[] = {
    {chain::qtc, 0.35f, 2.5f, 28.0f, 0.0f, false, division_by_zero, ""},
    // Equal to the loss Q of the fill answer.
    {chain::qtc, 0.35f, 2.5f, 28.0f, 5.0f, true, division_by_zero, ""},
    {chain::qtc, 0.35f, 2.5f, 28.0f, 10.0f, false, division_by_zero, ""},
    {chain::qtc, 0.0f, 2.5f, 28.0f, 1.0f, false, division_by_zero, ""},
    // A resonance ratio of exactly 1: compliance ratio 0.
    {chain::qtc, 1.25f, 2.5f, 28.0f, 1.0f, true, division_by_zero, ""},
    {chain::qtc, 2.5f, 2.5f, 28.0f, 2.0f, false, division_by_zero, ""},
    {chain::qtc, 1.25f, 0.0f, 28.0f, 1.0f, true, invalid_operation, ""},
    {chain::qtc, 0.35f, 2.5f, 28.0f, 5.42e-20f, false, overflow, ""},
    {chain::qtc, 0.35f, 2.5f, 28.0f, -5.42e-20f, false, overflow, ""},
    // The response term rounds to exactly -2.
    {chain::qtc, 0.35f, 2.5f, 28.0f, 4096.0f, false, division_by_zero, ""},
    {chain::qtc, 0.35f, 2.5f, 28.0f, -4096.0f, false, division_by_zero, ""},
    {chain::qtc, 1e-20f, 2.5f, 28.0f, 0.707f, false, overflow, ""},
    {chain::volume, 0.35f, 2.5f, 28.0f, 0.0f, false, division_by_zero, ""},
    {chain::volume, 0.35f, 0.0f, 28.0f, 0.0f, false, invalid_operation, ""},
    // A compliance ratio below -1: the root's substitute 0 makes the lossless Q 0.
    {chain::volume, 0.35f, 2.5f, 28.0f, -1.5f, false, division_by_zero, "sqrt: DOMAIN error\n"},
    // A compliance ratio of exactly -1.
    {chain::volume, 0.35f, 2.5f, 28.0f, -2.5f, false, division_by_zero, ""},
    {chain::volume, 0.0f, 2.5f, 28.0f, 1.0f, false, division_by_zero, ""},
    // A lossless Q of exactly minus the loss Q: -5 times a resonance ratio of 2.
    {chain::volume, -5.0f, 3.0f, 28.0f, 1.0f, false, division_by_zero, ""},
    {chain::volume, 0.35f, 2.5f, 28.0f, 1e-39f, false, overflow, ""},
    // Two faults in one pass: the first in the order of the steps stops it. Qts 0 divides by
    // zero before the response term overflows; Qts 0 divides by zero in the losses before
    // Fc overflows; the compliance ratio overflows before the ripple divides by zero.
    {chain::qtc, 0.0f, 2.5f, 28.0f, 5.42e-20f, false, division_by_zero, ""},
    {chain::volume, 0.0f, 3.0f, 3e38f, 1.0f, false, division_by_zero, ""},
    {chain::qtc, 1e-20f, 2.5f, 28.0f, 4096.0f, false, overflow, ""},
};

TEST(closed_box_chains, stop_at_the_first_fault) {
  for (const fault_case& c : fault_cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.which == chain::qtc ? "qtc" : "volume") << " qts " << c.qts << " vas "
                 << c.vas << " wanted " << c.wanted << (c.filled ? " filled" : " not filled"));
    diagnostics_capture diagnostics;
    try {
      run(c.which, c.qts, c.vas, c.fs, c.wanted, c.filled);
      ADD_FAILURE() << "no fault";
    } catch (const arithmetic_fault& fault) {
      EXPECT_EQ(fault.condition, c.condition);
    }
    EXPECT_EQ(diagnostics.text(), c.messages);
  }
}

TEST(closed_box_steps, f3_and_ripple_of_the_response_term) {
  // F3 has the sign of Fc, and a response term of -1 gives Fc * sqrt((sqrt(5) - 1) / 2).
  EXPECT_FLOAT_EQ(f3_from_fc(100.0, -1.0), 78.615137f);
  EXPECT_FLOAT_EQ(f3_from_fc(-100.0, -1.0), -78.615137f);
  EXPECT_EQ(f3_from_fc(0.0, 5.0), 0.0f);
  // No peak at all for a term of zero or above, not merely one too small to print.
  EXPECT_EQ(ripple_from_term(0.0), 0.0f);
  EXPECT_EQ(ripple_from_term(6e-4), 0.0f);
  EXPECT_EQ(run(chain::qtc, 0.35f, 3.0f, 25.0f, 0.707f, false).ripple, 0.0f);
  EXPECT_FLOAT_EQ(ripple_from_term(-1.0), 1.2493874f);
}

}  // namespace
}  // namespace ovantic
