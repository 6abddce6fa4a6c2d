#include "engine/search_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sample_woofer.h"

namespace ovantic {
namespace {

search_study woofer_search() {
  search_study s;
  s.driver = sample_woofer();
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

std::vector<double> litres(const std::vector<searched_design>& designs) {
  std::vector<double> out;
  out.reserve(designs.size());
  for (const searched_design& d : designs) out.push_back(std::round(d.gross * 1e6) / 1e3);
  return out;
}

// The smallest, the deepest and the loudest within the bounds come first, then the farthest
// from those picked; the picks are given in the front's order, at most 15.
TEST(picks_of, spans_the_front_within_the_bounds) {
  // A front of a staircase: bigger is deeper, and the middle ones louder.
  const std::vector<searched_design> front = {
      counts(10, 60, 96),  counts(20, 50, 99), counts(30, 40, 101),
      counts(40, 35, 100), counts(50, 30, 97),
  };
  EXPECT_EQ(litres(picks_of(front, {})), (std::vector<double>{10, 20, 30, 40, 50}));
  search_bounds small;
  small.max_gross = 0.035;
  EXPECT_EQ(litres(picks_of(front, small)), (std::vector<double>{10, 20, 30}));
  search_bounds deep_and_loud;
  deep_and_loud.f3_below = 45.0;
  deep_and_loud.output_above = 98.0;
  EXPECT_EQ(litres(picks_of(front, deep_and_loud)), (std::vector<double>{30, 40}));
  search_bounds none;
  none.output_above = 110.0;
  EXPECT_TRUE(picks_of(front, none).empty());

  // Of many, the ends first and then the spread: 15 of 40, always the same.
  std::vector<searched_design> many;
  many.reserve(40);
  for (int i = 0; i < 40; ++i) many.push_back(counts(10 + i, 60 - i, 95 + 0.1 * i));
  const std::vector<searched_design> picked = picks_of(many, {});
  ASSERT_EQ(picked.size(), max_picks);
  EXPECT_EQ(litres(picked).front(), 10);
  EXPECT_EQ(litres(picked).back(), 49);
  EXPECT_EQ(litres(picks_of(many, {})), litres(picked));
}

// An alignment is on the front exactly when no feasible design beats it (held against every
// feasible design of the search, not the front alone); a dominated one is offered gains, each
// no less than zero and one of them above it.
TEST(report_for, places_each_alignment_as_every_feasible_design_would) {
  search_study s = woofer_search();
  s.grid = 12;
  const search_result all = search(s, true);
  const search_report r = report_for(s, {});
  ASSERT_GE(r.alignments.size(), 2u);  // some alignments and the closed box of Qtc 0.707
  EXPECT_FALSE(r.alignments.back().named.has_value());
  for (const alignment_place& a : r.alignments) {
    if (!a.design) continue;
    bool beaten = false;
    for (const searched_design& d : all.feasible) beaten = beaten || beats(d, *a.design);
    EXPECT_EQ(a.on_front, !beaten);
    if (beaten) {
      const double gain =
          a.gain_spl_db.value_or(0.0) + a.gain_f3_hz.value_or(0.0) + a.gain_volume.value_or(0.0);
      EXPECT_GT(gain, 0.0);
    } else {
      EXPECT_FALSE(a.gain_spl_db || a.gain_f3_hz || a.gain_volume);
    }
  }
}

// A dominated design is offered, on each count, the most that the front's designs no worse on
// the other two give beyond it; one that none beats is on the front, with no gains.
TEST(place_on, gives_the_fronts_gains_at_no_cost_in_the_other_counts) {
  const std::vector<searched_design> front = {counts(20, 45, 101), counts(25, 38, 100),
                                              counts(40, 30, 102)};
  alignment_place behind;
  behind.design = counts(30, 40, 99);
  place_on(front, behind);
  EXPECT_FALSE(behind.on_front);
  EXPECT_NEAR(*behind.gain_spl_db, 1.0, 1e-12);    // (25, 38, 100): no bigger, no higher
  EXPECT_NEAR(*behind.gain_f3_hz, 2.0, 1e-12);     // (25, 38, 100) again: 40 - 38
  EXPECT_NEAR(*behind.gain_volume, 0.005, 1e-12);  // and 30 - 25 L
  alignment_place apart;
  apart.design = counts(22, 44, 100);
  place_on(front, apart);
  EXPECT_TRUE(apart.on_front);
  EXPECT_FALSE(apart.gain_spl_db || apart.gain_f3_hz || apart.gain_volume);
}

// Relaxing a limit never loses output at the loudest pick, and twice the power gains where
// the power is what sets it; a bent vent removes no candidate for its fit.
TEST(report_for, tells_what_relaxing_each_limit_buys) {
  search_study s = woofer_search();
  s.grid = 10;
  const search_report r = report_for(s, {});
  ASSERT_FALSE(r.picks.empty());
  ASSERT_EQ(r.relaxations.size(), all_relaxations.size());
  const searched_design* loudest = &r.picks[0].design;
  for (const search_pick& p : r.picks) {
    if (p.design.output_key > loudest->output_key) loudest = &p.design;
  }
  for (const relaxation& x : r.relaxations) {
    ASSERT_TRUE(x.gain_spl_db) << relaxed_name(x.limit);
    EXPECT_GE(*x.gain_spl_db, 0.0) << relaxed_name(x.limit);
    if (x.limit == relaxed_limit::double_power && loudest->output.limit == output_limit::thermal) {
      EXPECT_GT(*x.gain_spl_db, 0.5);
    }
  }
  for (const search_pick& p : r.picks) {
    // Each pick's headroom: none for the limit that sets it, some for the others.
    for (const limit_headroom& h : p.headroom) {
      EXPECT_NE(h.limit, p.design.output.limit);
      EXPECT_GE(h.db, 0.0);
    }
  }
}

// The classical alignments are the textbook's flattest boxes for their size: on the default
// search of a driver they all exist for, none of the grid's designs beats one of them.
TEST(report_for, finds_the_classical_alignments_on_the_front) {
  const search_report r = report_for(woofer_search(), {});
  std::vector<alignment> placed;
  for (const alignment_place& a : r.alignments) {
    if (!a.named) continue;
    placed.push_back(*a.named);
    ASSERT_TRUE(a.design) << alignment_name(*a.named);
    EXPECT_TRUE(a.on_front) << alignment_name(*a.named);
  }
  EXPECT_EQ(placed, (std::vector<alignment>{alignment::b4, alignment::qb3, alignment::sbb4,
                                            alignment::c4, alignment::lr4}));
}

}  // namespace
}  // namespace ovantic
