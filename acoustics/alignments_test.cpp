#include "acoustics/alignments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "acoustics/transfer.h"

namespace ovantic {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double sqrt2 = std::numbers::sqrt2;
const double butterworth_a = std::sqrt(4.0 + 2.0 * sqrt2);

// The test driver: the curves are read in multiples of its Fs.
constexpr double fs = 30.0, vas = 0.1;

// vented_box_coefficients divides infinity by infinity at Ql = +infinity; 1e300 is lossless
// to every digit.
double finite_ql(double ql) {
  return std::isinf(ql) ? 1e300 : ql;
}

// The box as acoustics/transfer builds it from alpha and h, for a driver of `qts`.
vented_coefficients coefficients_of(const aligned_box& b, double qts, double ql) {
  return vented_box_coefficients({qts, vas, fs}, {vas / b.alpha, b.h * fs, finite_ql(ql)});
}
high_pass model_of(const aligned_box& b, double qts, double ql) {
  return vented_box_model({qts, vas, fs}, {vas / b.alpha, b.h * fs, finite_ql(ql)});
}

// F3 / Fs: where the rising curve crosses half power, by bisection.
double f3_ratio(const high_pass& m) {
  double lo = 0.05, hi = 20.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (level_db(m, mid * fs) < -10.0 * std::log10(2.0)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

// The local maxima and minima of the level from 1/32 to 32 times f0, each refined by a
// ternary search to well below 1e-9 dB.
struct extremum {
  double x, level_db;
  bool maximum;
};

std::vector<extremum> extrema(const high_pass& m) {
  const auto level = [&](double x) { return level_db(m, x * m.f0); };
  constexpr int steps = 4000, middle = steps / 2;  // x = 2^-5 to 2^5
  const auto x_at = [](int i) { return std::exp2((i - middle) * 10.0 / steps); };
  std::vector<extremum> found;
  for (int i = 1; i < steps; ++i) {
    const double before = level(x_at(i - 1)), here = level(x_at(i)), after = level(x_at(i + 1));
    const bool maximum = here > before && here >= after, minimum = here < before && here <= after;
    if (!maximum && !minimum) continue;
    double lo = x_at(i - 1), hi = x_at(i + 1);
    for (int k = 0; k < 200; ++k) {
      const double a = lo + (hi - lo) / 3.0, b = hi - (hi - lo) / 3.0;
      if ((level(a) < level(b)) == maximum) {
        lo = a;
      } else {
        hi = b;
      }
    }
    found.push_back({0.5 * (lo + hi), level(0.5 * (lo + hi)), maximum});
  }
  return found;
}

double highest_level(const high_pass& m) {
  double top = -inf;
  for (int i = -2000; i <= 2000; ++i) top = std::max(top, level_db(m, m.f0 * std::exp2(i / 200.0)));
  for (const extremum& e : extrema(m)) top = std::max(top, e.level_db);
  return top;
}

// The Chebyshev family as it is published, typed here apart from the solver's.
struct coefficients {
  double a1, a2, a3;
};
coefficients published_c4(double k) {
  const double d = (std::pow(k, 4) + 6.0 * k * k + 1.0) / 8.0;
  const double a3 = k * std::sqrt(4.0 + 2.0 * sqrt2) / std::pow(d, 0.25);
  const double a2 = (1.0 + k * k * (1.0 + sqrt2)) / std::sqrt(d);
  return {a3 / std::sqrt(d) * (1.0 - (1.0 - k * k) / (2.0 * sqrt2)), a2, a3};
}

// How far the box's coefficients are from meeting the condition that defines `a`, relative
// to the coefficients' size.
double condition_residual(alignment a, const vented_coefficients& c, std::optional<double> k) {
  const double big_a1 = c.a1 * c.a1 - 2.0 * c.a2, big_a2 = c.a2 * c.a2 + 2.0 - 2.0 * c.a1 * c.a3;
  const double big_a3 = c.a3 * c.a3 - 2.0 * c.a2;
  const double scale = c.a2 * c.a2;
  const auto off = [&](coefficients want) {
    return std::max(
               {std::abs(c.a1 - want.a1), std::abs(c.a2 - want.a2), std::abs(c.a3 - want.a3)}) /
           c.a2;
  };
  const double root4_105 = std::pow(105.0, 0.25);
  switch (a) {
    case alignment::b4:
      return std::max({std::abs(big_a1), std::abs(big_a2), std::abs(big_a3)}) / scale;
    case alignment::qb3:
      return std::max(std::abs(big_a1), std::abs(big_a2)) / scale;
    case alignment::sbb4:
      return std::max(std::abs(c.a1 - c.a3), std::abs(c.a2 - 2.0 - c.a1 * c.a1 / 4.0)) / c.a2;
    case alignment::c4:
      return k ? off(published_c4(*k)) : inf;
    case alignment::lr4:
      return off({2.0 * sqrt2, 4.0, 2.0 * sqrt2});
    case alignment::bl4:
      return off({root4_105, 45.0 / std::sqrt(105.0), 10.0 / root4_105});
    case alignment::cd4:
      return off({4.0, 6.0, 4.0});
  }
  return inf;
}

// Published tables, at the table's Ql (inf: lossless), to 5e-5: half a unit of 4 decimals.
TEST(solve_alignment, matches_published_tables) {
  const struct {
    alignment a;
    double qts, ql;
    double qts_needed, alpha, h, f3;  // f3: F3 / Fs, nan where the table gives none
  } rows[] = {
      {alignment::b4, 0.3827, inf, 0.3827, 1.4142, 1.0, 1.000},
      {alignment::b4, 0.4048, 7.0, 0.4048, 1.0613, 1.0, nan},
      {alignment::qb3, 0.31, 10.0, 0.31, 2.6469, 1.2505, nan},
      {alignment::qb3, 0.34, 10.0, 0.34, 2.0109, 1.1493, nan},
      {alignment::qb3, 0.37, 10.0, 0.37, 1.5225, 1.0656, nan},
      {alignment::qb3, 0.40, 10.0, 0.40, 1.1389, 0.9955, nan},
      {alignment::lr4, 0.3536, inf, 0.3536, 2.000, 1.0, 1.2465},
      {alignment::bl4, 0.3162, inf, 0.3162, 2.3333, 0.9759, nan},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << alignment_name(row.a) << " Qts " << row.qts << " Ql " << row.ql);
    const std::optional<aligned_box> box = solve_alignment(row.a, row.qts, row.ql).box;
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->qts_needed, row.qts_needed, 5e-5);
    EXPECT_NEAR(box->alpha, row.alpha, 5e-5);
    EXPECT_NEAR(box->h, row.h, 5e-5);
    if (!std::isnan(row.f3)) {
      EXPECT_NEAR(f3_ratio(model_of(*box, box->qts_needed, row.ql)), row.f3, 5e-5);
    }
  }
}

// Lossless, QB3 has a closed form: with u = 1 / Qts, h^2 = u^4 / (8 (u^2 - 1)) and
// alpha = u^2 / 2 - h^2 - 1. It holds down to the smallest Qts, far below the tables.
TEST(solve_alignment, lossless_qb3_has_its_closed_form) {
  for (const double qts : {0.001, 0.01, 0.1, 0.2, 0.3, 0.38, 0.42}) {
    const std::optional<aligned_box> box = solve_alignment(alignment::qb3, qts, inf).box;
    ASSERT_TRUE(box) << "Qts " << qts;
    const double u2 = 1.0 / (qts * qts);
    const double h = std::sqrt(u2 * u2 / (8.0 * (u2 - 1.0)));
    EXPECT_NEAR(box->h, h, 1e-12 * h) << "Qts " << qts;
    EXPECT_NEAR(box->alpha, u2 / 2.0 - h * h - 1.0, 1e-12 * box->alpha) << "Qts " << qts;
  }
}

// Over a grid of drivers and losses, every box that the solver gives meets its alignment's
// condition on the coefficients that acoustics/transfer works out from its alpha and h.
TEST(solve_alignment, every_box_meets_its_condition_on_the_transfer_coefficients) {
  const double qls[] = {inf, 1e6, 20.0, 7.0, 3.0, 1.5, 1.2, 1.05, 0.8, 0.6, 0.52};
  for (const alignment a : all_alignments) {
    int boxes = 0;
    for (const double ql : qls) {
      for (int i = 0; i <= 70; ++i) {
        const double qts = 0.1 + 0.02 * i;
        SCOPED_TRACE(testing::Message() << alignment_name(a) << " Qts " << qts << " Ql " << ql);
        const alignment_result r = solve_alignment(a, qts, ql);
        if (!r.box) continue;
        ++boxes;
        const aligned_box& b = *r.box;
        ASSERT_TRUE(r.needs);
        EXPECT_GT(b.alpha, 0.0);
        EXPECT_GT(b.h, 0.0);
        EXPECT_TRUE(std::isfinite(b.alpha) && std::isfinite(b.h) && std::isfinite(b.peak_db));
        EXPECT_LT(b.qts_needed, ql);
        EXPECT_EQ(b.k.has_value(), a == alignment::c4);
        if (is_discrete(a)) {
          EXPECT_LE(std::abs(qts - b.qts_needed), discrete_qts_tolerance * b.qts_needed);
        } else {
          EXPECT_EQ(b.qts_needed, qts);
          EXPECT_GE(qts, r.needs->low);
          EXPECT_LE(qts, r.needs->high);
        }
        const vented_coefficients c = coefficients_of(b, b.qts_needed, ql);
        EXPECT_LT(condition_residual(a, c, b.k), 1e-11);
        EXPECT_NEAR(c.a1, b.a1, 1e-11 * c.a1);
        EXPECT_NEAR(c.a2, b.a2, 1e-11 * c.a2);
        EXPECT_NEAR(c.a3, b.a3, 1e-11 * c.a3);
      }
    }
    EXPECT_GT(boxes, 15) << alignment_name(a);
  }
}

// No peak where the family promises a flat curve: B4, QB3 up to the B4 Qts, SBB4 up to the
// LR4 Qts, and C4 for k > 1 (SC4).
TEST(solve_alignment, flat_alignments_never_rise_above_0_db) {
  const struct {
    alignment a;
    double qts, ql;
  } rows[] = {
      {alignment::b4, 0.3827, inf}, {alignment::b4, 0.4048, 7.0},  {alignment::b4, 0.5, 1.5},
      {alignment::qb3, 0.2, inf},   {alignment::qb3, 0.31, 10.0},  {alignment::qb3, 0.38, inf},
      {alignment::qb3, 0.45, 2.0},  {alignment::sbb4, 0.3, inf},   {alignment::sbb4, 0.35, 7.0},
      {alignment::sbb4, 0.12, 3.0}, {alignment::c4, 0.3, inf},     {alignment::c4, 0.25, 7.0},
      {alignment::c4, 0.4, 1.5},    {alignment::lr4, 0.3536, inf}, {alignment::bl4, 0.3312, 7.0},
      {alignment::cd4, 0.25, inf},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << alignment_name(row.a) << " Qts " << row.qts << " Ql " << row.ql);
    const std::optional<aligned_box> box = solve_alignment(row.a, row.qts, row.ql).box;
    ASSERT_TRUE(box);
    if (box->k) {
      EXPECT_GT(*box->k, 1.0);
    }
    EXPECT_EQ(box->peak_db, 0.0);
    EXPECT_LT(highest_level(model_of(*box, box->qts_needed, row.ql)), 1e-9);
  }
}

// C4 below k = 1: two peaks of one height with the curve back at 0 dB between them (the
// equal ripple), reported as the peak; the box is tuned below Fs.
TEST(solve_alignment, c4_below_k_1_ripples_equally_and_is_tuned_below_fs) {
  // Lossless, a box gives a1 a3 = 1 / Qts^2, so k = 0.5 is at this Qts.
  const coefficients half = published_c4(0.5);
  const double qts_at_half = 1.0 / std::sqrt(half.a1 * half.a3);
  const struct {
    double qts, ql, ripple_db;  // ripple_db: nan where not checked
  } rows[] = {{qts_at_half, inf, 0.2145},
              {0.5, 7.0, nan},
              {0.8, 7.0, nan},
              {1.5, 20.0, nan},
              {0.45, 3.0, nan}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "Qts " << row.qts << " Ql " << row.ql);
    const std::optional<aligned_box> box = solve_alignment(alignment::c4, row.qts, row.ql).box;
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->k);
    EXPECT_LT(*box->k, 1.0);
    EXPECT_LT(box->h, 1.0);
    std::vector<extremum> found = extrema(model_of(*box, box->qts_needed, row.ql));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_TRUE(found[0].maximum && !found[1].maximum && found[2].maximum);
    EXPECT_NEAR(found[0].level_db, found[2].level_db, 1e-8);
    EXPECT_NEAR(found[1].level_db, 0.0, 1e-8);
    EXPECT_NEAR(box->peak_db, found[0].level_db, 1e-8);
    if (!std::isnan(row.ripple_db)) {
      EXPECT_NEAR(*box->k, 0.5, 1e-9);
      EXPECT_NEAR(box->peak_db, row.ripple_db, 5e-5);
    }
  }
}

// Peaks where the alignments rise: SBB4 above the LR4 Qts, against the peak of two equal
// second-order sections of Q = 2 / a1, Q^2 / sqrt(Q^2 - 1/4) each; QB3 above the B4 Qts,
// against the curve.
TEST(solve_alignment, reports_the_peak_above_the_flat_range) {
  const struct {
    alignment a;
    double qts, ql;
  } rows[] = {{alignment::sbb4, 0.5, inf}, {alignment::sbb4, 0.6, 7.0},
              {alignment::sbb4, 1.2, 3.0}, {alignment::sbb4, 0.37, inf},
              {alignment::qb3, 0.42, inf}, {alignment::qb3, 0.40, 10.0},
              {alignment::qb3, 0.52, 2.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << alignment_name(row.a) << " Qts " << row.qts << " Ql " << row.ql);
    const std::optional<aligned_box> box = solve_alignment(row.a, row.qts, row.ql).box;
    ASSERT_TRUE(box);
    EXPECT_GT(box->peak_db, 0.0);
    EXPECT_NEAR(box->peak_db, highest_level(model_of(*box, box->qts_needed, row.ql)), 1e-8);
    if (row.a == alignment::sbb4) {
      const double q = 2.0 / coefficients_of(*box, row.qts, row.ql).a1;
      EXPECT_NEAR(box->peak_db, 2.0 * 20.0 * std::log10(q * q / std::sqrt(q * q - 0.25)), 1e-9);
    }
  }
}

// Drivers for which an alignment does not exist, and the Qts it would need, against the
// closed forms where there are some (v = 1 / Ql): 1 / (a - v) for a1 = a3 = a, Ql for SBB4,
// 1.1 / (aB - v) for the top of QB3, 1 / (2 b - v) with b = aB 8^(1/4) / 2 for C4's limit.
TEST(solve_alignment, says_what_qts_an_alignment_needs_where_it_gives_no_box) {
  const double b4_at_7 = 1.0 / (butterworth_a - 1.0 / 7.0);
  const double c4_b = butterworth_a * std::pow(8.0, 0.25) / 2.0;
  const struct {
    alignment a;
    double qts, ql;
    bool exists;       // whether the alignment exists at some Qts for this Ql
    double low, high;  // nan: not checked
    double tolerance;  // relative
  } rows[] = {
      {alignment::b4, 0.45, inf, true, 1.0 / butterworth_a, 1.0 / butterworth_a, 1e-12},
      {alignment::b4, 0.36, 7.0, true, b4_at_7, b4_at_7, 1e-12},
      {alignment::lr4, 0.40, inf, true, 1.0 / (2.0 * sqrt2), 1.0 / (2.0 * sqrt2), 1e-12},
      {alignment::cd4, 0.31, 3.0, true, 1.0 / (4.0 - 1.0 / 3.0), 1.0 / (4.0 - 1.0 / 3.0), 1e-12},
      {alignment::bl4, 0.38, 7.0, true, 0.3312, 0.3312, 2e-4},  // from the table of ranges
      {alignment::b4, 0.6, 1.2, false, nan, nan, 0.0},          // alpha would be below 0
      {alignment::qb3, 0.5, inf, true, nan, 1.1 / butterworth_a, 1e-9},
      {alignment::qb3, 0.46, 7.0, true, nan, 1.1 * b4_at_7, 1e-9},
      {alignment::qb3, 0.3, 1.0, false, nan, nan, 0.0},
      {alignment::c4, 0.2, inf, true, 1.0 / (2.0 * c4_b), nan, 1e-11},
      {alignment::c4, 0.23, 7.0, true, 1.0 / (2.0 * c4_b - 1.0 / 7.0), nan, 1e-11},
      {alignment::c4, 0.9, 3.0, true, 1.0 / (2.0 * c4_b - 1.0 / 3.0), nan, 1e-11},
      {alignment::c4, 0.3, 0.4, false, nan, nan, 0.0},
      {alignment::sbb4, 1.2, 1.0, true, 0.0, 1.0, 0.0},
      {alignment::sbb4, 1.0, 1.0, true, 0.0, 1.0, 0.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << alignment_name(row.a) << " Qts " << row.qts << " Ql " << row.ql);
    const alignment_result r = solve_alignment(row.a, row.qts, row.ql);
    EXPECT_FALSE(r.box);
    ASSERT_EQ(r.needs.has_value(), row.exists);
    if (!r.needs) continue;
    EXPECT_FALSE(row.qts > r.needs->low && row.qts < r.needs->high);
    if (!std::isnan(row.low)) {
      EXPECT_NEAR(r.needs->low, row.low, row.tolerance * row.low);
    }
    if (!std::isnan(row.high)) {
      EXPECT_NEAR(r.needs->high, row.high, row.tolerance * row.high);
    }
  }
}

// The ends of each range: a Qts just inside gets a box, one just outside none. A discrete
// alignment takes a driver up to 10% from its Qts.
TEST(solve_alignment, ranges_end_where_the_boxes_end) {
  const struct {
    alignment a;
    double ql;
  } rows[] = {{alignment::b4, inf},   {alignment::bl4, 7.0}, {alignment::cd4, 1.5},
              {alignment::qb3, inf},  {alignment::qb3, 7.0}, {alignment::qb3, 1.5},
              {alignment::qb3, 1.05}, {alignment::c4, 20.0}, {alignment::c4, 3.0},
              {alignment::c4, 1.0},   {alignment::sbb4, 7.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << alignment_name(row.a) << " Ql " << row.ql);
    const std::optional<qts_range> needs = solve_alignment(row.a, 0.3, row.ql).needs;
    ASSERT_TRUE(needs);
    const double margin = is_discrete(row.a) ? discrete_qts_tolerance : 0.0;
    const double low = needs->low * (1.0 - margin), high = needs->high * (1.0 + margin);
    const double inside = row.a == alignment::sbb4 ? 1e-6 : 1e-9;
    EXPECT_TRUE(solve_alignment(row.a, low > 0.0 ? low * (1.0 + inside) : 1e-3, row.ql).box);
    EXPECT_TRUE(solve_alignment(row.a, high * (1.0 - inside), row.ql).box);
    if (low > 0.0) {
      EXPECT_FALSE(solve_alignment(row.a, low * (1.0 - 1e-6), row.ql).box);
    }
    EXPECT_FALSE(solve_alignment(row.a, high * (1.0 + 1e-6), row.ql).box);
  }
  // A discrete alignment's box is its own, whatever the driver's Qts within the margin.
  const aligned_box exact = *solve_alignment(alignment::b4, 1.0 / butterworth_a, inf).box;
  const aligned_box near = *solve_alignment(alignment::b4, 1.09 / butterworth_a, inf).box;
  EXPECT_EQ(near.alpha, exact.alpha);
  EXPECT_EQ(near.h, exact.h);
  EXPECT_EQ(near.qts_needed, exact.qts_needed);
}

TEST(solve_alignment, input_that_is_not_a_driver_or_a_box_gives_no_box) {
  const struct {
    double qts, ql;
    bool range;  // whether the Ql still gives the ranges
  } rows[] = {{nan, 7.0, true},   {0.0, 7.0, true},   {1e-300, 7.0, true}, {5e-324, inf, true},
              {1e300, inf, true}, {-0.4, 7.0, true},  {inf, 7.0, true},    {0.4, nan, false},
              {0.4, 0.0, false},  {0.4, -7.0, false}, {0.4, -inf, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "Qts " << row.qts << " Ql " << row.ql);
    for (const alignment a : all_alignments) {
      const alignment_result r = solve_alignment(a, row.qts, row.ql);
      EXPECT_FALSE(r.box) << alignment_name(a);
      EXPECT_EQ(r.needs.has_value(), row.range) << alignment_name(a);
    }
    EXPECT_TRUE(alignments_for(row.qts, row.ql).empty());
  }
}

TEST(alignments_for, lists_those_that_give_a_box) {
  using enum alignment;
  const struct {
    double qts, ql;
    std::vector<alignment> expected;
  } rows[] = {
      {0.3827, inf, {b4, qb3, sbb4, c4, lr4}},  // LR4's 0.3536 is 8% away, BL4's 0.3162 21%
      {0.25, inf, {qb3, sbb4, c4, cd4}},
      {0.35, 7.0, {qb3, sbb4, c4, lr4, bl4}},  // B4's 0.4048 is 14% away
      {1.0, 7.0, {sbb4, c4}},
      {1.4, 1.5, {sbb4}},
      {2.0, 1.5, {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(alignments_for(row.qts, row.ql), row.expected)
        << "Qts " << row.qts << " Ql " << row.ql;
  }
}

TEST(alignment_named, finds_each_alignment_by_its_name_and_nothing_else) {
  const struct {
    const char* name;
    alignment a;
    bool discrete;
  } rows[] = {{"b4", alignment::b4, true},      {"qb3", alignment::qb3, false},
              {"sbb4", alignment::sbb4, false}, {"c4", alignment::c4, false},
              {"lr4", alignment::lr4, true},    {"bl4", alignment::bl4, true},
              {"cd4", alignment::cd4, true}};
  for (const auto& row : rows) {
    EXPECT_EQ(alignment_name(row.a), row.name);
    EXPECT_EQ(alignment_named(row.name), row.a);
    EXPECT_EQ(is_discrete(row.a), row.discrete) << row.name;
  }
  for (const char* other : {"", "B4", "b5", "qb3 ", "sc4", "c"}) {
    EXPECT_FALSE(alignment_named(other)) << '"' << other << '"';
  }
}

}  // namespace
}  // namespace ovantic
