#include "engine/optimise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "acoustics/transfer.h"
#include "engine/sample_woofer.h"

namespace ovantic {
namespace {

// A made-up 8-inch woofer with every parameter a search needs.
search_study woofer_search(double le = 0.0009) {
  search_study s;
  s.driver = sample_woofer(le);
  return s;
}

searched_design counts(double gross_l, double f3, double output) {
  searched_design d;
  d.gross = gross_l * 0.001;
  d.f3 = f3;
  d.output.spl_db = output;
  d.gross_key = std::llround(gross_l * 1e6);
  d.f3_key = std::llround(f3 * 1e6);
  d.output_key = std::llround(output * 1e6);
  return d;
}

// One design beats another when it is no worse on all three counts and better on one, as
// rounded to 6 decimals; the front keeps those that none beats, a staircase, in its order.
TEST(front_of, keeps_the_designs_that_none_beats_at_the_resolution) {
  const struct {
    searched_design a, b;
    bool a_beats_b;
  } pairs[] = {
      {counts(10, 40, 100), counts(12, 40, 100), true},           // smaller
      {counts(10, 40, 100), counts(10, 41, 100), true},           // deeper
      {counts(10, 40, 101), counts(10, 40, 100), true},           // louder
      {counts(10, 40, 100), counts(10, 40, 100), false},          // the same
      {counts(10, 40, 100), counts(9, 41, 100), false},           // a trade
      {counts(10, 40, 100.0000004), counts(10, 40, 100), false},  // a tie at the resolution
      {counts(10, 40, 100.000001), counts(10, 40, 100), true},    // one step of it
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(beats(p.a, p.b), p.a_beats_b)
        << p.a.gross << " " << p.a.f3 << " " << p.a.output.spl_db << " against " << p.b.gross << " "
        << p.b.f3 << " " << p.b.output.spl_db;
  }

  // A staircase: each step bigger and deeper, or louder; the ones behind it go.
  const std::vector<searched_design> front = front_of({
      counts(30, 30, 98),  // a step
      counts(20, 40, 97),  // a step
      counts(25, 42, 96),  // beaten by (20, 40, 97)
      counts(10, 50, 96),  // a step
      counts(30, 31, 98),  // beaten by (30, 30, 98)
      counts(20, 40, 97),  // ties the step: stays beside it
      counts(40, 30, 99),  // louder than every other: a step
  });
  std::vector<double> gross;
  gross.reserve(front.size());
  for (const searched_design& d : front) gross.push_back(d.gross * 1000.0);
  EXPECT_EQ(gross, (std::vector<double>{10, 20, 20, 30, 40}));
}

// Without the coil's inductance a closed box's SPL is its second-order high-pass over the
// passband level, whose half power lies at Fc sqrt(u), u = (b + sqrt(b^2 + 4)) / 2 with
// b = 1 / Qtc^2 - 2; an F3 of the scan is that, exact to rounding.
TEST(passband_of, finds_a_closed_boxs_f3_where_its_high_pass_gives_half_power) {
  const search_study s = woofer_search(0.0);
  const driver_model d = circuit_driver(s.driver);
  for (const double qtc : {0.5, 0.577, 0.707, 0.9, 1.1}) {
    const double fc = 55.0;
    const double b = 1.0 / (qtc * qtc) - 2.0;
    const double expected = fc * std::sqrt((b + std::sqrt(b * b + 4.0)) / 2.0);
    const auto p = passband_of(d, circuit_kernel::closed(d, {fc, qtc}), 0.0, 200.0, limits_of(s));
    ASSERT_TRUE(p) << qtc;
    EXPECT_NEAR(p->f3, expected, 1e-9 * expected) << qtc;
  }
}

// And a vented box's F3 is where its fourth-order transfer function, with the box's losses,
// gives |G|^2 = 1/2: found here by halving on that function alone.
TEST(passband_of, finds_a_vented_boxs_f3_where_its_transfer_function_gives_half_power) {
  const search_study s = woofer_search(0.0);
  const driver_model d = circuit_driver(s.driver);
  for (const vented_box box : {vented_box{0.040, 32.0, 7.0}, vented_box{0.080, 28.0, 15.0},
                               vented_box{0.025, 38.0, 5.0}}) {
    const high_pass g = vented_box_model(small_signal_of(d), box);
    double lo = 1.0, hi = 200.0;
    for (int i = 0; i < 200; ++i) {
      const double mid = std::sqrt(lo * hi);
      (level_db(g, mid) < -10.0 * std::log10(2.0) ? lo : hi) = mid;
    }
    const auto p = passband_of(d, circuit_kernel::vented(d, box), 0.0, 200.0, limits_of(s));
    ASSERT_TRUE(p) << box.vb;
    EXPECT_NEAR(p->f3, hi, 1e-9 * hi) << box.vb;
  }
}

// The maximum output is the lowest, from F3 to the band top, of what the complex circuit's
// point allows within the rated power, Xmax and the vents' air speed: held against the
// operating points of every scan frequency above F3.
TEST(passband_of, plays_to_the_first_limit_at_the_weakest_frequency) {
  const search_study s = woofer_search();
  const driver_model d = circuit_driver(s.driver);
  const vented_box box{0.040, 32.0, 7.0};
  const double area = 0.0032;
  const auto p = passband_of(d, circuit_kernel::vented(d, box), area, 200.0, limits_of(s));
  ASSERT_TRUE(p);
  const power_limits limits{*s.driver.pe, *s.driver.xmax, s.vent_speed_limit};
  double least = HUGE_VAL;
  for (double f = p->f3; f <= 200.0; f *= std::exp2(1.0 / 480.0)) {
    const operating_point point = vented_operating_point(d, box, area, 1.0, f);
    least = std::fmin(least, max_output_of(point, 1.0, d.re, limits).spl_db);
  }
  EXPECT_LE(p->output.spl_db, least + 1e-9);
  EXPECT_GT(p->output.spl_db, least - 0.05);  // the scan's 48 points an octave, against 480
  const operating_point at = vented_operating_point(d, box, area, 1.0, p->output.hz);
  EXPECT_NEAR(max_output_of(at, 1.0, d.re, limits).spl_db, p->output.spl_db, 1e-9);
}

// A grid of 2N - 1 points holds every point of the grid of N, so every design of the smaller
// search is one of the larger's, to the bit, on its front or beaten there.
TEST(search, holds_every_design_of_a_grid_in_the_grid_of_twice_its_steps) {
  search_study small = woofer_search();
  small.grid = 6;
  small.vent_diameters = {0.050, 0.075};
  search_study large = small;
  large.grid = 11;
  const search_result a = search(small), b = search(large);
  EXPECT_EQ(a.candidates, 6u + 36u * 6u);
  EXPECT_EQ(b.candidates, 11u + 121u * 6u);
  ASSERT_FALSE(a.front.empty());
  for (const searched_design& d : a.front) {
    bool held = false;
    for (const searched_design& e : b.front) {
      const bool same = e.kind == d.kind && e.vb == d.vb && e.fb == d.fb && e.vents == d.vents &&
                        e.vent_diameter == d.vent_diameter;
      if (same) {
        EXPECT_EQ(e.f3, d.f3);
        EXPECT_EQ(e.output.spl_db, d.output.spl_db);
        EXPECT_EQ(e.gross, d.gross);
      }
      held = held || same || beats(e, d);
    }
    EXPECT_TRUE(held) << d.vb << " " << d.fb.value_or(0.0);
  }
}

// Every candidate is on the front or counted under the first rule it breaks.
TEST(search, counts_every_candidate_it_removes_under_the_rule_that_removes_it) {
  search_study s = woofer_search();
  s.grid = 8;
  const search_result r = search(s);
  std::size_t removed = 0;
  for (const std::size_t n : r.removed) removed += n;
  EXPECT_EQ(r.candidates, 8u + 64u * 21u);
  EXPECT_LT(removed, r.candidates);
  EXPECT_GT(r.removed[static_cast<std::size_t>(search_rule::vent_fit)], 0u);
  EXPECT_GT(r.removed[static_cast<std::size_t>(search_rule::not_flat)], 0u);
  s.allow_long_vents = true;
  EXPECT_EQ(search(s).removed[static_cast<std::size_t>(search_rule::vent_fit)], 0u);
}

// A flat gain ahead of every candidate moves the input each needs, never the ceiling: the
// front, its F3s, its maximum outputs and what is left of each other limit stay as they are.
TEST(search, gives_the_same_front_behind_a_flat_gain) {
  search_study s = woofer_search();
  s.grid = 8;
  const search_result bare = search(s);
  eq_stage trim;
  trim.kind = eq_kind::gain;
  trim.db = -6.0;
  s.eq = {trim};
  const search_result trimmed = search(s);
  ASSERT_EQ(trimmed.front.size(), bare.front.size());
  for (std::size_t i = 0; i < bare.front.size(); ++i) {
    const searched_design& a = bare.front[i];
    const searched_design& b = trimmed.front[i];
    EXPECT_EQ(a.gross_key, b.gross_key) << i;
    EXPECT_NEAR(a.f3, b.f3, 1e-9 * a.f3) << i;
    EXPECT_NEAR(a.output.spl_db, b.output.spl_db, 1e-9) << i;
    EXPECT_EQ(a.output.limit, b.output.limit) << i;
    const std::vector<limit_headroom> ha = headroom_of(woofer_search(), a), hb = headroom_of(s, b);
    ASSERT_EQ(ha.size(), hb.size()) << i;
    for (std::size_t k = 0; k < ha.size(); ++k) EXPECT_NEAR(ha[k].db, hb[k].db, 1e-9) << i;
  }
}

}  // namespace
}  // namespace ovantic
