#include "acoustics/vents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace ovantic {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(vents, area_and_own_volume_by_hand) {
  // Two vents of 100 mm: 2 x pi x 0.1^2 / 4 = 0.0157080 m^2.
  EXPECT_NEAR(vent_area(2, 0.1), 0.0157080, 1e-7);
  EXPECT_EQ(vent_area(0, 0.1), 0.0);
  // Three of 50 mm inside with a 5 mm wall, 0.3 m long: 3 x pi x 0.06^2 / 4 x 0.3
  // = 0.0084823 m^2 x 0.3 m = 2.5447 litres.
  EXPECT_NEAR(vent_displacement(3, 0.05, 0.005, 0.3), 2.5447e-3, 1e-7);
}

// The textbook end corrections of a round pipe are 0.8216 r at a flanged end (the baffle) and
// 0.6133 r at a free end (inside the box), 0.7175 D in all: the half-wave resonance
// c / (2 (L + 0.7175 D)) should agree with the vent's to within the 1.5 % that separates 0.74 D
// from it in the shortest vent below.
TEST(vents, pipe_resonance_agrees_with_the_flanged_and_free_end_corrections) {
  // 0.426 + 0.74 x 0.1 = 0.5 m, half a wavelength at 343 Hz.
  EXPECT_NEAR(vent_pipe_resonance(0.1, 0.426), 343.0, 1e-9);
  const struct {
    double diameter, length;
  } cases[] = {{0.05, 0.05}, {0.075, 0.2}, {0.1, 0.426}, {0.15, 0.6}, {0.025, 0.3}};
  for (const auto& c : cases) {
    const double textbook = 343.0 / (2.0 * (c.length + (0.8216 + 0.6133) / 2.0 * c.diameter));
    EXPECT_NEAR(vent_pipe_resonance(c.diameter, c.length) / textbook, 1.0, 0.015)
        << "D " << c.diameter << " L " << c.length;
  }
}

TEST(vents, bad_inputs_give_nan) {
  const struct {
    const char* name;
    double got;
  } cases[] = {
      {"area: negative count", vent_area(-1, 0.1)},
      {"area: negative diameter", vent_area(1, -0.1)},
      {"area: NaN diameter", vent_area(1, nan)},
      {"area: infinite diameter", vent_area(1, inf)},
      {"resonance: negative diameter", vent_pipe_resonance(-0.1, 0.2)},
      {"resonance: negative length", vent_pipe_resonance(0.1, -0.2)},
      {"resonance: no pipe at all", vent_pipe_resonance(0.0, 0.0)},
      {"displacement: negative count", vent_displacement(-1, 0.1, 0.003, 0.2)},
      {"displacement: negative wall", vent_displacement(1, 0.1, -0.003, 0.2)},
      {"displacement: negative length", vent_displacement(1, 0.1, 0.003, -0.2)},
      {"depth needed: negative length", depth_needed(0.1, -0.2)},
      {"depth needed: NaN diameter", depth_needed(nan, 0.2)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(std::isnan(c.got)) << c.name << ": " << c.got;
  }
}

TEST(vent_fits, needs_its_length_and_one_diameter_within_the_depth) {
  // 0.25 + 0.125 = 0.375 exactly in binary: the boundary fits, a hair less depth does not.
  EXPECT_EQ(depth_needed(0.125, 0.25), 0.375);
  const struct {
    const char* name;
    double diameter, length, depth;
    bool fits;
  } cases[] = {
      {"fits", 0.05, 0.2, 0.3, true},
      {"too long", 0.05, 0.26, 0.3, false},
      {"fits without the clearance only", 0.1, 0.25, 0.3, false},
      {"at the boundary", 0.125, 0.25, 0.375, true},
      {"just short of it", 0.125, 0.25, std::nextafter(0.375, 0.0), false},
      {"negative diameter", -0.1, 0.2, 0.3, false},
      {"NaN length", 0.1, nan, 0.3, false},
      {"infinite depth", 0.1, 0.2, inf, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vent_fits(c.diameter, c.length, c.depth), c.fits) << c.name;
  }
}

// The vent length of a tuning in millimetres and litres, as the caller has it:
// L = 2360 N D^2 / (V fb^2) - 0.74 D. The search does not care about the units.
struct tuning {
  double litres, fb, count;
  double length(double d) const { return 2360.0 * count * d * d / (litres * fb * fb) - 0.74 * d; }
};

// L + D <= depth is a D^2 + 0.26 D - depth <= 0 with a = 2360 N / (V fb^2): its positive root,
// in the form without cancellation, 2 depth / (0.26 + sqrt(0.26^2 + 4 a depth)).
double closed_form_root(const tuning& t, double depth) {
  const double a = 2360.0 * t.count / (t.litres * t.fb * t.fb);
  return 2.0 * depth / (0.26 + std::sqrt(0.26 * 0.26 + 4.0 * a * depth));
}

// The depth of a box of fixed size, which the vents' own volume leaves as it is.
auto fixed_depth(double depth) {
  return [depth](double, double) { return depth; };
}

TEST(largest_fitting_diameter, finds_the_root_of_the_vent_length_quadratic) {
  const struct {
    tuning t;
    double depth;  // mm
  } cases[] = {
      {{50.0, 35.0, 1.0}, 300.0},  {{100.0, 25.0, 2.0}, 400.0}, {{20.0, 50.0, 1.0}, 200.0},
      {{200.0, 20.0, 4.0}, 500.0}, {{8.0, 60.0, 1.0}, 120.0},
  };
  for (const auto& c : cases) {
    const auto length = [&c](double d) { return c.t.length(d); };
    const double root = closed_form_root(c.t, c.depth);
    const std::optional<double> d =
        largest_fitting_diameter(length, fixed_depth(c.depth), 1.0, 1000.0);
    ASSERT_TRUE(d.has_value()) << "depth " << c.depth;
    EXPECT_LE(*d, root * (1.0 + 1e-15)) << "depth " << c.depth;
    EXPECT_GE(*d, root - fit_search_tolerance - root * 1e-15) << "depth " << c.depth;
    EXPECT_LE(length(*d) + *d, c.depth);
  }
}

// In a box that grows with its vents, a cube of the tuning's volume to which they add their
// own, the widest vent is wider than the one that the net cube's depth allows (the closed
// form), and is the widest: a vent a tolerance wider does not fit.
TEST(largest_fitting_diameter, finds_the_widest_vent_of_a_box_that_grows_with_it) {
  const tuning cases[] = {{50.0, 35.0, 1.0}, {100.0, 25.0, 2.0}, {8.0, 60.0, 1.0}};
  for (const tuning& t : cases) {
    const double net_mm3 = t.litres * 1e6;
    const auto length = [&t](double d) { return t.length(d); };
    const auto depth = [net_mm3](double d, double l) {
      return std::cbrt(net_mm3 + 0.25 * 3.141592653589793 * d * d * l);
    };
    const std::optional<double> d = largest_fitting_diameter(length, depth, 1.0, 1000.0);
    ASSERT_TRUE(d.has_value()) << t.litres << " L";
    EXPECT_GT(*d, closed_form_root(t, std::cbrt(net_mm3)) * (1.0 + 1e-9)) << t.litres << " L";
    EXPECT_LE(length(*d) + *d, depth(*d, length(*d))) << t.litres << " L";
    const double wider = *d + 2.0 * fit_search_tolerance;
    EXPECT_GT(length(wider) + wider, depth(wider, length(wider))) << t.litres << " L";
  }
}

double same_as_diameter(double d) {
  return d;
}

TEST(largest_fitting_diameter, ends_of_the_bracket_and_bad_input) {
  const auto nothing = [](double) { return 0.0; };
  const auto nan_past_0_3 = [](double d) { return d > 0.3 ? nan : 0.0; };
  EXPECT_EQ(largest_fitting_diameter(nothing, fixed_depth(1.0), 0.0, 0.5), 0.5)
      << "the whole bracket fits";
  EXPECT_NEAR(largest_fitting_diameter(nan_past_0_3, fixed_depth(1.0), 0.0, 0.5).value_or(-1.0),
              0.3, 1e-9)
      << "a NaN length does not fit";
  const struct {
    const char* name;
    std::optional<double> got;
  } none[] = {
      {"not even lo fits", largest_fitting_diameter(nothing, fixed_depth(0.1), 0.2, 0.5)},
      {"lo above hi", largest_fitting_diameter(nothing, fixed_depth(1.0), 0.5, 0.2)},
      {"NaN lo", largest_fitting_diameter(nothing, fixed_depth(1.0), nan, 0.5)},
      {"infinite hi", largest_fitting_diameter(nothing, fixed_depth(1.0), 0.0, inf)},
      {"NaN depth", largest_fitting_diameter(nothing, fixed_depth(nan), 0.0, 0.5)},
      {"NaN length",
       largest_fitting_diameter([](double) { return nan; }, fixed_depth(1.0), 0.0, 0.5)},
  };
  for (const auto& c : none) {
    EXPECT_FALSE(c.got.has_value()) << c.name;
  }

  // With no tolerance, from the widest finite bracket, it still ends: at the largest double
  // with 2 d <= 0.3, which is 0.15 since doubling is exact. Taken as a function reference.
  const double widest = std::numeric_limits<double>::max();
  for (const double tolerance : {0.0, -1.0, nan}) {
    EXPECT_EQ(
        largest_fitting_diameter(same_as_diameter, fixed_depth(0.3), -widest, widest, tolerance),
        0.15)
        << "tolerance " << tolerance;
  }
}

}  // namespace
}  // namespace ovantic
