#include "vented_box/vented_box_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "shell/arithmetic.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// A typical driver: Qts 0.4 as a typed reply holds it, Vas 2 cu ft, Fs 30 Hz. The inputs
// of later rows are earlier results, written out as the 32-bit values they are, so that
// each row stands on its own. The expected values are exact: the last bit shows whether an
// intermediate value was rounded to 32 bits where the formula keeps it at that precision.
TEST(vented_formulas, give_exact_32_bit_results) {
  const double qts = static_cast<double>(0.4f), vas = 2.0, fs = 30.0;
  const double vb = 2.1628851890563965, f3 = 28.132648468017578, fb = 28.741971969604492;
  const double f3_15 = 34.64101791381836, fb_15 = 32.892860412597656;
  const double vb_35 = 1.4693877696990967;
  const struct {
    const char* what;
    float got;
    float want;
  } rows[] = {
      {"alignment_volume", alignment_volume(vas, qts), 2.1628851890563965f},
      {"alignment_f3", alignment_f3(fs, qts), 28.132648468017578f},
      {"alignment_fb", alignment_fb(fs, qts), 28.741971969604492f},
      {"max_ref_efficiency of the alignment", max_ref_efficiency(vb, f3), 0.5316604971885681f},
      {"app_ref_efficiency of the alignment", app_ref_efficiency(vb, f3), 0.3409561812877655f},
      {"vented_ripple of the alignment", vented_ripple(qts, vas, vb), 0.10264261811971664f},
      {"f3_for_volume vb 1.5", f3_for_volume(fs, vas, 1.5), 34.64101791381836f},
      {"fb_for_volume vb 1.5", fb_for_volume(vas, 1.5, fs), 32.892860412597656f},
      {"vented_ripple vb 1.5", vented_ripple(qts, vas, 1.5), 1.215238094329834f},
      {"max_ref_efficiency vb 1.5", max_ref_efficiency(1.5, f3_15), 0.6883863806724548f},
      {"app_ref_efficiency vb 1.5", app_ref_efficiency(1.5, f3_15), 0.4414651691913605f},
      {"volume_for_f3 f3 35", volume_for_f3(vas, 35.0, fs), 1.4693877696990967f},
      {"fb_for_volume f3 35", fb_for_volume(vas, vb_35, fs), 33.11061096191406f},
      {"vented_ripple f3 35", vented_ripple(qts, vas, vb_35), 1.2779219150543213f},
      {"vent 2 in, alignment", vent_length_for_diameter(vb, fb, 2.0), 3.2583870887756348f},
      {"vent 2 in, vb 1.5", vent_length_for_diameter(1.5, fb_15, 2.0), 3.736780881881714f},
      {"vent 0.5 in, vb 1.5", vent_length_for_diameter(1.5, fb_15, 0.5), -0.04395119473338127f},
      // Pins both 32-bit intermediate values of the vent formula.
      {"vent 1.5 in, vb 1.5", vent_length_for_diameter(1.5, fb_15, 1.5), 1.8244391679763794f},
      {"vent 0 in", vent_length_for_diameter(1.5, fb_15, 0.0), 0.0f},
      {"alignment_volume qts 1", alignment_volume(vas, 1.0), 30.0f},
      {"alignment_f3 qts 1", alignment_f3(fs, 1.0), 7.800000190734863f},
      {"alignment_fb qts 1", alignment_fb(fs, 1.0), 12.600000381469727f},
      {"f3_for_volume vb = vas", f3_for_volume(fs, vas, vas), 30.0f},
      {"fb_for_volume vb = vas", fb_for_volume(vas, vas, fs), 30.0f},
      {"vented_ripple vb = vas", vented_ripple(qts, vas, vas), 0.34066691994667053f},
      // The recalculations do not give the alignment back from its own volume.
      {"f3_for_volume of the alignment vb", f3_for_volume(fs, vas, vb), 28.84825325012207f},
      {"fb_for_volume of the alignment vb", fb_for_volume(vas, vb, fs), 29.25769805908203f},
      // Back from the f3 of vb 1.5 to within rounding of 1.5.
      {"volume_for_f3 round trip", volume_for_f3(vas, f3_15, fs), 1.499999761581421f},
      // The cube has a whole exponent, so a negative f3 is no domain error.
      {"max_ref_efficiency negative f3", max_ref_efficiency(1.5, -10.0), -0.01655999943614006f},
  };
  for (const auto& row : rows) EXPECT_EQ(row.got, row.want) << row.what;
}

// Which inputs stop a formula (and with which condition), and which go on with a domain
// message and a substitute, in the order the messages are written.
TEST(vented_faults, stop_or_substitute_as_the_arithmetic_has_it) {
  string_sink messages;
  const diagnostics_scope scope(messages);
  const std::string pow_error = "pow: DOMAIN error\n";
  const struct {
    const char* what;
    std::function<float()> call;
    std::string messages;
    std::optional<fp_condition> stop;
    float result;
  } rows[] = {
      {"alignment_volume qts 0", [] { return alignment_volume(2.5, 0.0); }, "", {}, 0.0f},
      {"alignment_volume qts < 0", [] { return alignment_volume(2.5, -0.3); }, pow_error, {}, 0.0f},
      {"alignment_f3 qts 0", [] { return alignment_f3(28.0, 0.0); }, pow_error, {}, 0.0f},
      {"alignment_fb qts < 0", [] { return alignment_fb(28.0, -0.3); }, pow_error, {}, 0.0f},
      {"vented_ripple vb 0", [] { return vented_ripple(0.35, 2.5, 0.0); }, "",
       fp_condition::division_by_zero, 0.0f},
      {"vented_ripple vas 0, vb 0", [] { return vented_ripple(0.35, 0.0, 0.0); }, "",
       fp_condition::invalid_operation, 0.0f},
      {"vented_ripple vb < 0", [] { return vented_ripple(0.35, 2.5, -1.0); },
       pow_error + "log10: SING error\n", fp_condition::overflow, 0.0f},
      {"vented_ripple qts < 0", [] { return vented_ripple(-0.3, 2.5, 1.5); },
       "log10: DOMAIN error\n", fp_condition::overflow, 0.0f},
      {"f3_for_volume vb 0", [] { return f3_for_volume(28.0, 2.5, 0.0); }, "",
       fp_condition::division_by_zero, 0.0f},
      {"f3_for_volume vb < 0",
       [] { return f3_for_volume(28.0, 2.5, -1.0); },
       "sqrt: DOMAIN error\n",
       {},
       0.0f},
      {"fb_for_volume vb < 0", [] { return fb_for_volume(2.5, -1.0, 28.0); }, pow_error, {}, 0.0f},
      {"volume_for_f3 fs 0", [] { return volume_for_f3(2.5, 35.0, 0.0); }, "",
       fp_condition::division_by_zero, 0.0f},
      {"volume_for_f3 f3 0", [] { return volume_for_f3(2.5, 0.0, 28.0); }, "",
       fp_condition::division_by_zero, 0.0f},
      {"volume_for_f3 f3 0, fs 0", [] { return volume_for_f3(2.5, 0.0, 0.0); }, "",
       fp_condition::invalid_operation, 0.0f},
      {"vent_length fb 0", [] { return vent_length_for_diameter(1.5, 0.0, 2.0); }, "",
       fp_condition::division_by_zero, 0.0f},
      {"vent_length vb 0, diameter 0", [] { return vent_length_for_diameter(0.0, 30.0, 0.0); }, "",
       fp_condition::division_by_zero, 0.0f},
      // The two terms of the length are both infinite, and their difference is invalid.
      {"vent_length infinite diameter",
       [] { return vent_length_for_diameter(1.5, 30.0, std::numeric_limits<double>::infinity()); },
       "", fp_condition::invalid_operation, 0.0f},
      // Two faults in one design: with Vas 0 the ripple would divide 0 by 0, but the f3 of
      // Qts 0.1 and Fs 3e38 overflows first, and the first in the order of the steps stops it.
      {"alignment design, overflow before invalid",
       [] {
         return alignment_design({{}, 0.1f, 0.0f, 3e38f}).ripple;
       },
       "", fp_condition::overflow, 0.0f},
  };
  for (const auto& row : rows) {
    messages.text.clear();
    std::optional<fp_condition> stop;
    float result = 0.0f;
    try {
      result = row.call();
    } catch (const arithmetic_fault& fault) {
      stop = fault.condition;
    }
    EXPECT_EQ(messages.text, row.messages) << row.what;
    EXPECT_EQ(stop, row.stop) << row.what;
    if (!row.stop) {
      EXPECT_EQ(result, row.result) << row.what;
    }
  }
}

// N vents of diameter D share the tuning as one vent of the same total area does: the first
// term of the length, 2360 N D^2 / (V fb^2), is one vent's at D sqrt(N), so that
// L(N, D) + 0.74 D = L(1, D sqrt(N)) + 0.74 D sqrt(N), within the formula's 32-bit roundings.
TEST(vent_length_for_diameter, shares_the_tuning_among_equal_vents) {
  const struct {
    double vb, fb, diameter, vents;
  } cases[] = {{1.5, 32.89, 2.0, 2.0}, {2.16, 28.74, 1.5, 3.0}, {4.0, 20.0, 3.0, 4.0}};
  for (const auto& c : cases) {
    const double root = std::sqrt(c.vents);
    const double many =
        static_cast<double>(vent_length_for_diameter(c.vb, c.fb, c.diameter, c.vents)) +
        0.74 * c.diameter;
    const double one =
        static_cast<double>(vent_length_for_diameter(c.vb, c.fb, c.diameter * root)) +
        0.74 * c.diameter * root;
    EXPECT_NEAR(many, one, 1e-5 * one) << c.vents << " vents of " << c.diameter << " in";
  }
  // One vent is the conversation's: the same bits with the count given or not.
  EXPECT_EQ(vent_length_for_diameter(1.5, 32.89, 2.0, 1.0),
            vent_length_for_diameter(1.5, 32.89, 2.0));
}

}  // namespace
}  // namespace ovantic
