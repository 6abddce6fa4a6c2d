// The chain's figures as the text and the JSON give them, on a worked study.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

#include "engine/eq.h"
#include "engine/evaluate.h"
#include "engine/results.h"
#include "response/output/eq_text.h"
#include "response/output/fixed_text.h"
#include "response/output/json_output.h"
#include "response/output/text_output.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

using nlohmann::json;

eq_stage pass(eq_kind kind, double hz, int order) {
  eq_stage s;
  s.kind = kind;
  s.corner = {hz, false};
  s.order = order;
  return s;
}

// The 8-inch woofer in a closed box of Qtc 0.9, behind a transform to 25 Hz and Q 0.6, a
// high-pass at 15 Hz and a low-pass at 30 kHz (above half of 48 kHz), driven at 10 V for a
// level of 100 dB.
response_request woofer_request() {
  response_request r;
  study& s = r.asked;
  s.driver.conversation = {{}, 0.38f, 1.48f, 32.0f};
  s.driver.qes = 0.42;
  s.driver.qms = 1.0 / (1.0 / 0.38 - 1.0 / 0.42);
  s.driver.re = 5.6;
  s.driver.sd = 0.022;
  s.driver.xmax = 0.006;
  s.driver.pe = 80.0;
  s.driver.le = 0.0009;
  s.volts = 10.0;
  s.target_spl = 100.0;
  s.range.from = 10.0;
  s.range.to = 200.0;
  s.range.points_per_octave = 12;
  s.groups.push_back({});
  s.groups[0].designs = {{design_by::qtc, 0.9f}};
  eq_stage t;
  t.kind = eq_kind::transform;
  t.fp = 25.0;
  t.qp = 0.6;
  s.groups[0].eq = {t, pass(eq_kind::high_pass, 15.0, 2), pass(eq_kind::low_pass, 30000.0, 1)};
  r.limits_asked = true;
  return r;
}

// The value at `f` of the biquads as the document gives them, on the unit circle at 48 kHz.
std::complex<double> digital_at(const json& stages, double f) {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f / 48000.0);
  std::complex<double> h = 1.0;
  for (const json& stage : stages) {
    if (stage["biquads"].is_null()) continue;
    for (const json& b : stage["biquads"]) {
      h *= (b["b0"].get<double>() + z1 * (b["b1"].get<double>() + z1 * b["b2"].get<double>())) /
           (1.0 + z1 * (b["a1"].get<double>() + z1 * b["a2"].get<double>()));
    }
  }
  return h;
}

// Well below half the sample rate the document's biquads give the analog chain, to the
// bilinear transform's small warping; a stage at or above half the rate has none, and its
// line says so.
TEST(eq_output, gives_biquads_that_realise_the_chain_below_half_the_rate) {
  const response_request request = woofer_request();
  const study_results results = work_out(request.asked);
  string_sink out;
  write_json(request, results, out);
  const json eq = json::parse(out.text)["designs"][0]["eq"];
  ASSERT_EQ(eq["stages"].size(), 3U);
  EXPECT_EQ(eq["sample_rate_hz"], 48000.0);
  EXPECT_TRUE(eq["stages"][2]["biquads"].is_null());
  EXPECT_EQ(eq["stages"][1]["biquads"].size(), 1U);
  const eq_chain& chain = results.designs[0].d.eq->chain;
  for (const double f : {10.0, 15.0, 25.0, 60.0, 150.0}) {
    const double analog = std::abs(chain_at(chain, f) / chain_at({{chain.stages[2]}}, f));
    EXPECT_NEAR(20.0 * std::log10(std::abs(digital_at(eq["stages"], f)) / analog), 0.0, 1e-4) << f;
  }
  EXPECT_NE(comment_lines(request, results)
                .find("# design 1 EQ stage 3: no biquads at a sample rate of 48000 Hz, its "
                      "frequency being at or above half of it\n"),
            std::string::npos);
  const json& linkwitz = eq["stages"][0]["linkwitz"];
  EXPECT_EQ(linkwitz["c2_f"], 470e-9);
  EXPECT_GT(linkwitz["k"].get<double>(), 0.0);
}

// The spans where the filtered drive passes Xmax and where 100 dB is out of reach are the
// same in the lines and the document, and hold at the table's rows.
TEST(eq_output, says_where_the_chain_takes_the_cone_past_xmax_and_the_target_out_of_reach) {
  const response_request request = woofer_request();
  const study_results results = work_out(request.asked);
  const design_result& r = results.designs[0];
  ASSERT_TRUE(r.eq && r.target);
  ASSERT_EQ(r.eq->xmax_passed.size(), 1U);
  const hz_span x = r.eq->xmax_passed[0];
  for (std::int64_t k = results.range.first; k <= results.range.last; ++k) {
    const double f = grid_frequency(k, results.range.per_octave);
    EXPECT_EQ(evaluate(r.d, f).eq.excursion_eq > 0.006, f >= x.from_hz && f <= x.to_hz) << f;
  }
  const std::string lines = comment_lines(request, results);
  EXPECT_NE(lines.find("# design 1 EQ at 10.00 V: the cone passes Xmax (6.00 mm) from " +
                       frequency_figure(x.from_hz) + " Hz to " + frequency_figure(x.to_hz) +
                       " Hz; through it the cone reaches Xmax at "),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("# design 1 for 100.00 dB: out of reach from 9.84 Hz to "),
            std::string::npos)
      << lines;
  string_sink out;
  write_json(request, results, out);
  const json d = json::parse(out.text)["designs"][0];
  EXPECT_EQ(d["eq"]["xmax_passed"][0]["from_hz"], std::stod(frequency_figure(x.from_hz)));
  EXPECT_EQ(d["target"]["spl_db"], 100.0);
  EXPECT_EQ(d["target"]["beyond_ceiling"][0]["from_hz"], 9.84);
  EXPECT_EQ(d["target"]["power_limit"], "thermal");
}

TEST(component_text, gives_four_figures_and_a_prefix) {
  EXPECT_EQ(component_text(3741.23, "ohm"), "3.741 kohm");
  EXPECT_EQ(component_text(470e-9, "F"), "470 nF");
  EXPECT_EQ(component_text(9.7195e-6, "F"), "9.72 uF");
  EXPECT_EQ(component_text(894.09, "ohm"), "894.1 ohm");
  EXPECT_EQ(component_text(-12.5e6, "ohm"), "-12.5 Mohm");
}

}  // namespace
}  // namespace ovantic
