#include "engine/eq.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/evaluate.h"
#include "engine/results.h"
#include "engine/sample_woofer.h"

namespace ovantic {
namespace {

study woofer_study(double le) {
  study s;
  s.driver = sample_woofer(le);
  s.range.from = 10.0;
  s.range.to = 400.0;
  return s;
}

eq_stage high_pass_at(double times_fb, int order) {
  eq_stage st;
  st.kind = eq_kind::high_pass;
  st.corner = {times_fb, true};
  st.order = order;
  return st;
}

// The driver sees the filtered drive: the level gains 20 log10 |H|, the excursion and the
// vents' speed scale by |H|, the amplifier delivers |H| times the drive, the input allowed
// is the allowed power over |H|^2, and the ceiling is the same with and without the chain.
TEST(eq_at, scales_every_figure_of_the_driver_by_the_chain) {
  study s = woofer_study(0.0009);
  s.groups.push_back({});
  s.groups[0].kind = box_kind::vented;
  s.groups[0].designs = {{design_by::volume, 1.1f}};
  s.groups[0].vents.diameter_in = 2.0f;
  s.groups[0].eq = {high_pass_at(0.8, 4)};
  const study_results r = work_out(s);
  const design& d = r.designs[0].d;
  ASSERT_TRUE(d.eq && d.circuit && d.fb);
  EXPECT_NEAR(d.eq->chain.stages[0].hz, 0.8 * static_cast<double>(*d.fb), 1e-12);
  for (const double f : {12.0, 20.0, 27.0, 35.0, 60.0, 200.0}) {
    const design_point p = evaluate(d, f);
    const double gain = std::abs(chain_at(d.eq->chain, f));
    EXPECT_NEAR(p.eq.eq_db, 20.0 * std::log10(gain), 1e-12) << f;
    EXPECT_NEAR(p.eq.spl_eq_db - p.circuit.spl_db, 20.0 * std::log10(gain), 1e-12) << f;
    EXPECT_NEAR(p.eq.excursion_eq / p.circuit.excursion, gain, 1e-12) << f;
    EXPECT_NEAR(p.eq.vent_speed_eq / p.circuit.vent_speed, gain, 1e-12) << f;
    EXPECT_NEAR(p.eq.amp_volts, s.volts * gain, 1e-12) << f;
    EXPECT_NEAR(p.eq.max_input_power_w * gain * gain, p.circuit.max_power_w,
                1e-9 * p.circuit.max_power_w)
        << f;
  }
  // A subsonic high-pass lowers the excursion below the tuning, where the cone unloads.
  EXPECT_LT(evaluate(d, 12.0).eq.excursion_eq, 0.5 * evaluate(d, 12.0).circuit.excursion);
}

// Without inductance a closed box behind the transform to (Fp, Qp) is the closed box of
// (Fp, Qp): its level through the chain is that box's level.
TEST(eq_at, makes_a_closed_box_another_through_the_transform) {
  study s = woofer_study(0.0);
  s.groups.push_back({});
  s.groups[0].designs = {{design_by::qtc, 0.9f}};
  eq_stage t;
  t.kind = eq_kind::transform;
  t.fp = 30.0;
  t.qp = 0.6;
  s.groups[0].eq = {t};
  const design d = work_out(s).designs[0].d;
  ASSERT_TRUE(d.eq);
  const high_pass target = closed_box_model(30.0, 0.6);
  for (const double f : {8.0, 20.0, 30.0, 70.0, 300.0}) {
    EXPECT_NEAR(evaluate(d, f).response.level_db + evaluate(d, f).eq.eq_db, level_db(target, f),
                1e-9)
        << f;
  }
  EXPECT_NEAR(d.eq->chain.stages[0].boost_0hz_db,
              40.0 * std::log10(static_cast<double>(d.closed.fc) / 30.0), 1e-12);
}

// A closed box that the rated power alone limits at every frequency of the table, behind a
// flat gain of 6 dB: its loudest flat input is Pe / 10^0.6, thermal, and Pe without the gain.
TEST(read_flat_input, is_the_least_input_that_takes_a_row_to_a_limit) {
  study s = woofer_study(0.0009);
  s.driver.xmax = 1.0;  // no cone reaches a metre
  s.groups.push_back({});
  s.groups[0].designs = {{design_by::qtc, 0.707f}};
  eq_stage gain;
  gain.kind = eq_kind::gain;
  gain.db = 6.0;
  s.groups[0].eq = {gain};
  const design d = work_out(s).designs[0].d;
  ASSERT_TRUE(d.eq && d.eq->flat);
  EXPECT_NEAR(d.eq->flat->power_w, 80.0 / std::pow(10.0, 0.6), 1e-9);
  EXPECT_EQ(d.eq->flat->limit, limit_kind::thermal);
  EXPECT_NEAR(d.eq->flat->plain_power_w, 80.0, 1e-9);
  // At that input every row plays 6 dB above what Pe / 10^0.6 gives without the gain: the
  // ceiling, Pe's level.
  const design_point p = evaluate(d, 100.0);
  EXPECT_NEAR(p.eq.flat_max_spl_db, p.circuit.max_spl_db, 1e-9);
}

// The vented box behind its subsonic high-pass: at the loudest flat input no row of the table
// passes a limit and one row meets one, here the cone's Xmax below the tuning.
TEST(read_flat_input, meets_a_limit_at_one_row_and_passes_none) {
  study s = woofer_study(0.0009);
  s.groups.push_back({});
  s.groups[0].kind = box_kind::vented;
  s.groups[0].designs = {{design_by::volume, 1.1f}};
  s.groups[0].vents.diameter_in = 4.0f;  // wide, so that the vents' speed does not limit
  s.groups[0].eq = {high_pass_at(0.8, 4)};
  const study_results r = work_out(s);
  const design& d = r.designs[0].d;
  ASSERT_TRUE(d.eq && d.eq->flat);
  const flat_input& flat = *d.eq->flat;
  EXPECT_EQ(flat.limit, limit_kind::excursion);
  const double drive_w = s.volts * s.volts / 5.6;
  const double scale = std::sqrt(flat.power_w / drive_w);  // of the drive's volts
  double most = 0.0;  // the most of Xmax that any row reaches, as a fraction
  for (std::int64_t k = r.range.first; k <= r.range.last; ++k) {
    const double f = grid_frequency(k, r.range.per_octave);
    const design_point p = evaluate(d, f);
    most = std::max(most, p.eq.excursion_eq * scale / 0.006);
    const double watts = p.eq.amp_power_w * scale * scale;
    EXPECT_LE(watts, 80.0 * (1.0 + 1e-12)) << f;
  }
  EXPECT_NEAR(most, 1.0, 1e-12);
  const design_point at = evaluate(d, flat.hz);
  EXPECT_NEAR(at.eq.excursion_eq * scale, 0.006, 1e-15);
  // The filter lets far more in than the bare box, whose cone unloads below the tuning.
  EXPECT_GT(flat.power_w, 4.0 * flat.plain_power_w);
}

// An amplifier rated below Pe is the power limit, and named so.
TEST(circuit_at, takes_an_amplifier_below_pe_as_the_power_limit) {
  study s = woofer_study(0.0009);
  s.amp_w = 25.0;
  s.groups.push_back({});
  s.groups[0].designs = {{design_by::qtc, 0.707f}};
  const design d = work_out(s).designs[0].d;
  const design_point p = evaluate(d, 200.0);
  EXPECT_EQ(p.circuit.limit, limit_kind::amplifier);
  EXPECT_NEAR(p.circuit.max_power_w, 25.0, 1e-12);
  s.amp_w = 200.0;
  const design_point above = evaluate(work_out(s).designs[0].d, 200.0);
  EXPECT_EQ(above.circuit.limit, limit_kind::thermal);
  EXPECT_NEAR(above.circuit.max_power_w, 80.0, 1e-12);
}

}  // namespace
}  // namespace ovantic
