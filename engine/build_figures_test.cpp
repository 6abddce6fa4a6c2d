#include "engine/build_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <variant>

#include "engine/designs.h"
#include "engine/vent_formula.h"

namespace ovantic {
namespace {

design closed_of(float vb) {
  design d;
  d.number = 1;
  d.vb = vb;
  return d;
}

// A vented design of the conversation's for 0.4, 2 cu ft and 30 Hz, with `count` vents of
// `diameter_in`, tuned to `fb` where one is given.
design vented_of(float diameter_in, int count, std::optional<float> fb = std::nullopt) {
  study s;
  s.driver.conversation = {{}, 0.4f, 2.0f, 30.0f};
  s.groups.push_back({});
  s.groups[0].kind = box_kind::vented;
  s.groups[0].vents.diameter_in = diameter_in;
  s.groups[0].vents.count = count;
  s.groups[0].fb = fb;
  return make_designs(s).at(0);
}

// 1 cu ft net (28.317 L), 1 L of driver and 10% bracing (2.832 L) make 32.149 L gross: a cube
// of 317.97 mm inside (0.31797^3 = 0.032149 m^3), 357.97 mm outside in 20 mm boards; the
// front and back cover everything, the sides the top's and bottom's ends.
TEST(build_for, adds_the_allowances_and_cuts_the_boards_as_worked_by_hand) {
  study_build b;
  b.displacement = 0.001;
  b.bracing_percent = 10.0;
  b.ratio = {1.0, 1.0, 1.0};
  b.wall = 0.020;
  const design_build build = build_for(b, closed_of(1.0f));
  EXPECT_NEAR(build.volume.net, 0.028316846592, 1e-9);
  EXPECT_NEAR(build.volume.bracing, 0.0028316846592, 1e-9);
  EXPECT_NEAR(build.volume.gross, 0.0321485312512, 1e-9);
  EXPECT_NEAR(build.box.internal.depth, 0.317971, 1e-6);
  EXPECT_NEAR(build.box.external.height, 0.357971, 1e-6);
  EXPECT_EQ(build.box.front_back.count, 2);
  EXPECT_NEAR(build.box.front_back.length, 0.357971, 1e-6);
  EXPECT_NEAR(build.box.sides.width, 0.317971, 1e-6);
  EXPECT_NEAR(build.box.top_bottom.length, 0.317971, 1e-6);
  EXPECT_FALSE(build.fit.has_value());
  EXPECT_TRUE(build.warnings.empty());

  // Two dimensions given: the third holds the volume, 28.317 L / (0.3 m x 0.3048 m).
  study_build two;
  two.height = 0.3;
  two.width = 0.3048;
  const design_build given = build_for(two, closed_of(1.0f));
  EXPECT_NEAR(given.box.internal.depth, 0.028316846592 / (0.3 * 0.3048), 1e-12);
}

// A vent fits when its length and one diameter of air behind it fit the inside's depth; its
// own room, pi (D + 2 wall)^2 / 4 L, is part of the gross volume. Where it does not fit, the
// widest vent that does fits in the box it makes, and a little wider does not.
TEST(build_for, fits_the_vents_or_finds_what_would_fit) {
  const design one = vented_of(2.0f, 1);
  ASSERT_TRUE(one.vent.has_value());
  const design_vent& v = *one.vent;
  study_build deep;
  deep.height = 0.4;
  deep.depth = 0.3;
  const design_build fits = build_for(deep, one);
  const double outer = v.diameter + 2.0 * deep.vent_wall;
  EXPECT_NEAR(fits.volume.vents, std::numbers::pi * outer * outer / 4.0 * v.length, 1e-15);
  ASSERT_TRUE(fits.fit.has_value());
  EXPECT_NEAR(fits.fit->depth_needed, v.length + v.diameter, 1e-15);
  EXPECT_TRUE(fits.fit->fits);
  EXPECT_TRUE(fits.warnings.empty());

  const design three = vented_of(2.0f, 3);
  study_build shallow;
  shallow.height = 0.4;
  shallow.depth = 0.2;
  const design_build tight = build_for(shallow, three);
  ASSERT_TRUE(tight.fit.has_value());
  EXPECT_FALSE(tight.fit->fits);
  ASSERT_EQ(tight.warnings.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<warning::vents_do_not_fit>(tight.warnings[0]));
  ASSERT_TRUE(tight.fit->largest_diameter.has_value());
  ASSERT_TRUE(tight.fit->fewer_vents.has_value());
  EXPECT_LT(*tight.fit->fewer_vents, 3);
  const double widest = *tight.fit->largest_diameter;
  const auto fit_at = [&](double diameter) {
    const double length = vent_length(three.vb, *three.fb, diameter, 3);
    design wider = three;
    wider.vent->diameter = diameter;
    wider.vent->length = length;
    wider.vent->length_in = 1.0f;  // a length of its own, so that the vents count
    const design_build b = build_for(shallow, wider);
    return b.fit->fits;
  };
  EXPECT_TRUE(fit_at(widest));
  EXPECT_FALSE(fit_at(widest + 1e-6));
}

// A box tuned to a chosen Fb has vents cut for that tuning, and what would fit is worked out
// at it, not at the formulas' Fb (28.74 Hz here). By the vent formula, in litres and
// millimetres, each of N vents of diameter D is L = 2360 N D^2 / (V Fb^2) - 0.74 D long, and
// needs L + D of depth: in a 400 mm deep box (given, so that the vents' own room does not
// change it) the widest three vents that fit solve k D^2 + 0.26 D = 400 with
// k = 2360 x 3 / (V Fb^2), and of 2 in vents one fits (262 mm) but two do not (510 mm).
TEST(build_for, fits_the_vents_at_the_chosen_tuning) {
  const float fb = 20.0f;
  const design tuned = vented_of(2.0f, 3, fb);
  ASSERT_EQ(tuned.fb, fb);
  ASSERT_GT(std::fabs(tuned.vented.fb - fb), 5.0f);
  ASSERT_TRUE(tuned.vent.has_value());
  const double litres = static_cast<double>(tuned.vb) * 28.321;
  const double per_vent = 2360.0 / (litres * static_cast<double>(fb * fb));  // per mm
  const double diameter_mm = 50.8;
  EXPECT_NEAR(tuned.vent->length * 1e3,
              3.0 * per_vent * diameter_mm * diameter_mm - 0.74 * diameter_mm, 1e-3);

  study_build b;
  b.height = 0.4;
  b.depth = 0.4;
  const design_build build = build_for(b, tuned);
  ASSERT_TRUE(build.fit.has_value());
  EXPECT_FALSE(build.fit->fits);
  const double k = 3.0 * per_vent;
  const double widest_mm = (-0.26 + std::sqrt(0.26 * 0.26 + 4.0 * k * 400.0)) / (2.0 * k);
  ASSERT_TRUE(build.fit->largest_diameter.has_value());
  EXPECT_NEAR(*build.fit->largest_diameter * 1e3, widest_mm, 1e-3);  // 36.76 mm
  EXPECT_EQ(build.fit->fewer_vents, 1);
}

// A box the given dimensions cannot hold, or boards thicker than the box is narrow, end the
// study, naming the design and the figures.
TEST(build_for, refuses_a_box_that_cannot_be) {
  study_build thick;
  thick.wall = 0.25;
  try {
    build_for(thick, closed_of(1.0f));
    ADD_FAILURE() << "no error";
  } catch (const study_error& e) {
    const auto* f = std::get_if<failure::wall_too_thick>(&e.what);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->design, 1u);
    // The width of 28.3 L at 1.59:1:1.26: (0.028317 / (1.59 x 1.26))^(1/3).
    EXPECT_NEAR(f->smallest_inside, 0.24178, 1e-5);
  }
  study_build none;
  none.height = 0.3;
  none.width = 0.0;  // no box has no width
  EXPECT_THROW(build_for(none, closed_of(1.0f)), study_error);
}

}  // namespace
}  // namespace ovantic
