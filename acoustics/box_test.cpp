#include "acoustics/box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "acoustics/vents.h"

namespace ovantic {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

double volume_of(const box_dimensions& d) {
  return d.height * d.width * d.depth;
}

// A 50 litre design with a 1.5 litre driver, one vent of 75 mm inside, 3 mm wall and 200 mm
// length, 5 % bracing, the default ratio and 18 mm board. By hand:
//   vent:     pi 0.081^2 / 4 x 0.2 = 0.0051530 m^2 x 0.2 m = 1.0306 L
//   bracing:  5 % of 50 L = 2.5 L
//   gross:    50 + 1.5 + 1.0306 + 2.5 = 55.0306 L
//   internal: 1.59 x 1 x 1.26 = 2.0034; cbrt(55.0306 L / 2.0034) = 0.30173 m, so
//             H 0.47974, W 0.30173, D 0.38017 m; 0.47974 x 0.30173 x 0.38017 = 55.031 L
//   external: + 0.036 m: H 0.51574, W 0.33773, D 0.41617 m; their product 72.489 L
//   panels:   front/back 0.33773 x 0.51574 (0.174180 m^2), sides 0.51574 x 0.38017
//             (0.196073), top/bottom 0.30173 x 0.38017 (0.114708), two of each
//   wood:     2 x 0.018 x (0.174180 + 0.196073 + 0.114708) = 17.459 L
//             55.031 + 17.459 = 72.489 L, the external volume
TEST(box, hand_worked_example_from_net_volume_to_cut_list) {
  const double vents = vent_displacement(1, 0.075, 0.003, 0.2);
  EXPECT_NEAR(vents, 1.0306e-3, 1e-7);

  const std::optional<gross_volume> v = gross_volume_for(0.050, {0.0015, vents, 5.0});
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->net, 0.050);
  EXPECT_EQ(v->driver, 0.0015);
  EXPECT_EQ(v->vents, vents);
  EXPECT_NEAR(v->bracing, 2.5e-3, 1e-15);
  EXPECT_NEAR(v->gross, 55.0306e-3, 1e-7);
  // What the caller prints adds up: the gross is the sum of the parts, not a second formula.
  EXPECT_EQ(v->gross, v->net + v->driver + v->vents + v->bracing);

  const std::optional<box_dimensions> inside = dimensions_for_ratio(v->gross);
  ASSERT_TRUE(inside.has_value());
  EXPECT_NEAR(inside->height, 0.47974, 5e-6);
  EXPECT_NEAR(inside->width, 0.30173, 5e-6);
  EXPECT_NEAR(inside->depth, 0.38017, 5e-6);
  EXPECT_NEAR(volume_of(*inside) / v->gross, 1.0, 1e-14);

  const std::optional<cut_list> cuts = cut_list_for(*inside, 0.018);
  ASSERT_TRUE(cuts.has_value());
  EXPECT_NEAR(cuts->external.height, 0.51574, 5e-6);
  EXPECT_NEAR(cuts->external.width, 0.33773, 5e-6);
  EXPECT_NEAR(cuts->external.depth, 0.41617, 5e-6);
  const struct {
    const char* name;
    panel got;
    double length, width;
  } panels[] = {
      {"front and back", cuts->front_back, cuts->external.width, cuts->external.height},
      {"sides", cuts->sides, cuts->external.height, inside->depth},
      {"top and bottom", cuts->top_bottom, inside->width, inside->depth},
  };
  for (const auto& p : panels) {
    EXPECT_EQ(p.got.count, 2) << p.name;
    EXPECT_EQ(p.got.length, p.length) << p.name;
    EXPECT_EQ(p.got.width, p.width) << p.name;
  }
  EXPECT_NEAR(wood_volume(*cuts), 17.459e-3, 1e-6);
  EXPECT_NEAR((wood_volume(*cuts) + volume_of(*inside)) / volume_of(cuts->external), 1.0, 1e-14);
}

TEST(dimensions_for_ratio, keeps_any_positive_ratio) {
  // 2 k x k x k = 16 L gives k = 0.2 m.
  const std::optional<box_dimensions> d = dimensions_for_ratio(0.016, {2.0, 1.0, 1.0});
  ASSERT_TRUE(d.has_value());
  EXPECT_NEAR(d->height, 0.4, 1e-15);
  EXPECT_NEAR(d->width, 0.2, 1e-15);
  EXPECT_NEAR(d->depth, 0.2, 1e-15);
}

TEST(dimensions_from_two, works_out_whichever_is_missing) {
  // 0.5 x 0.3 x 0.4 = 60 L.
  const struct {
    const char* missing;
    two_dimensions given;
  } cases[] = {
      {"height", {std::nullopt, 0.3, 0.4}},
      {"width", {0.5, std::nullopt, 0.4}},
      {"depth", {0.5, 0.3, std::nullopt}},
  };
  for (const auto& c : cases) {
    const std::optional<box_dimensions> d = dimensions_from_two(0.060, c.given);
    ASSERT_TRUE(d.has_value()) << c.missing;
    EXPECT_NEAR(d->height, 0.5, 1e-15) << c.missing;
    EXPECT_NEAR(d->width, 0.3, 1e-15) << c.missing;
    EXPECT_NEAR(d->depth, 0.4, 1e-15) << c.missing;
  }
}

// Inputs that cannot give a box give nothing. Each table's first row is a good input, to show
// that the other rows fail for their own fault.
TEST(gross_volume_for, needs_a_positive_net_and_no_negative_allowance) {
  const struct {
    const char* name;
    double net;
    volume_allowances allowances;
    bool gives;
  } cases[] = {
      {"good", 0.05, {0.001, 0.001, 5.0}, true},
      {"zero net", 0.0, {}, false},
      {"negative net", -0.05, {}, false},
      {"NaN net", nan, {}, false},
      {"negative driver", 0.05, {-1e-3, 0.0, 0.0}, false},
      {"negative vents", 0.05, {0.0, -1e-3, 0.0}, false},
      {"negative bracing", 0.05, {0.0, 0.0, -5.0}, false},
      {"infinite bracing", 0.05, {0.0, 0.0, inf}, false},
      {"overflow", 1e308, {0.0, 0.0, 1000.0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gross_volume_for(c.net, c.allowances).has_value(), c.gives) << c.name;
  }
}

TEST(dimensions_for_ratio, needs_a_positive_volume_and_ratio) {
  const struct {
    const char* name;
    double volume;
    box_ratio ratio;
    bool gives;
  } cases[] = {
      {"good", 0.05, {3.0, 2.0, 1.0}, true},
      {"zero volume", 0.0, {}, false},
      {"negative volume", -0.05, {}, false},
      {"zero height", 0.05, {0.0, 1.0, 1.0}, false},
      {"zero width", 0.05, {1.0, 0.0, 1.0}, false},
      {"zero depth", 0.05, {1.0, 1.0, 0.0}, false},
      {"two negative parts", 0.05, {-1.0, -1.0, 1.0}, false},
      {"NaN part", 0.05, {1.0, nan, 1.0}, false},
      {"parts whose product overflows", 0.05, {1e200, 1e200, 1.0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dimensions_for_ratio(c.volume, c.ratio).has_value(), c.gives) << c.name;
  }
}

TEST(dimensions_from_two, needs_exactly_two_that_leave_a_positive_third) {
  const struct {
    const char* name;
    double volume;
    two_dimensions given;
    bool gives;
  } cases[] = {
      {"good", 0.05, {0.5, 0.3, {}}, true},
      {"none", 0.05, {}, false},
      {"one", 0.05, {0.5, {}, {}}, false},
      {"three", 0.05, {0.5, 0.3, 0.4}, false},
      {"zero volume", 0.0, {0.5, 0.3, {}}, false},
      {"a zero", 0.05, {{}, 0.0, 0.3}, false},
      // A positive product and third, but no box.
      {"two negatives", 0.05, {-0.5, {}, -0.3}, false},
      {"NaN", 0.05, {nan, 0.3, {}}, false},
      {"third underflows to zero", 1e-300, {1e200, 1e200, {}}, false},
      {"third overflows", 0.05, {{}, 1e-200, 1e-200}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dimensions_from_two(c.volume, c.given).has_value(), c.gives) << c.name;
  }
}

TEST(cut_list_for, needs_a_wall_no_thicker_than_the_smallest_dimension) {
  const box_dimensions inside{0.5, 0.3, 0.2};
  const struct {
    const char* name;
    box_dimensions internal;
    double wall;
    bool gives;
  } cases[] = {
      {"as thick as the smallest", inside, 0.2, true},
      {"thicker than the smallest", inside, 0.2000001, false},
      {"zero", inside, 0.0, false},
      {"negative", inside, -0.018, false},
      {"NaN", inside, nan, false},
      {"box with a zero side", {0.5, 0.0, 0.2}, 0.018, false},
      {"external overflows", {1e308, 1e308, 1e308}, 1e308, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cut_list_for(c.internal, c.wall).has_value(), c.gives) << c.name;
    EXPECT_EQ(wall_makes_sense(c.internal, c.wall), c.gives) << c.name;
  }
}

}  // namespace
}  // namespace ovantic
