#include "engine/results.h"

#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include "engine/sample_woofer.h"

namespace ovantic {
namespace {

design_result with_model(std::size_t number, const high_pass& model) {
  design_result r;
  r.d.number = number;
  r.d.model = model;
  return r;
}

TEST(require_finite_responses, names_the_first_design_that_is_not_finite) {
  high_pass broken = closed_box_model(100.0, 0.7);
  broken.d[1] = std::numeric_limits<double>::infinity();
  const std::vector<design_result> designs = {with_model(1, closed_box_model(100.0, 0.7)),
                                              with_model(2, broken)};
  try {
    require_finite_responses(designs, grid_for(10.0, 1000.0, 4));
    ADD_FAILURE() << "no error";
  } catch (const study_error& e) {
    ASSERT_TRUE(std::holds_alternative<failure::response_not_finite>(e.what));
    EXPECT_EQ(std::get<failure::response_not_finite>(e.what).design, 2u);
  }
  EXPECT_NO_THROW(require_finite_responses({designs[0]}, grid_for(10.0, 1000.0, 4)));
}

// By default the table starts at a quarter of the lowest -3 dB figure, and a dip's first rise
// to half power is one: a big box with few losses tuned low rises to half power near its
// tuning, sags, and stays within 3 dB only far above, while its formulas' F3 lies above that
// first rise too.
TEST(work_out, starts_the_default_range_a_quarter_below_a_dips_first_rise) {
  study s;
  s.driver.conversation = {{}, 0.38f, 2.0f, 30.0f};
  s.groups.push_back({});
  s.groups[0].kind = box_kind::vented;
  s.groups[0].designs = {{design_by::volume, 10.0f}};
  s.groups[0].ql = 100.0f;
  s.groups[0].fb = 12.0f;
  const study_results r = work_out(s);
  ASSERT_EQ(r.designs.size(), 1u);
  const design_result& d = r.designs[0];
  ASSERT_TRUE(d.curve && d.curve->dip && d.curve->minus_3db_hz);
  const double first_rise = d.curve->dip->first_rise_hz;  // 11.05 Hz
  EXPECT_NEAR(level_db(*d.d.model, first_rise), half_power_db(), 1e-9);
  ASSERT_LT(first_rise, d.d.f3_hz);               // 13.42 Hz
  ASSERT_LT(first_rise, *d.curve->minus_3db_hz);  // 61.3 Hz
  EXPECT_LE(grid_frequency(r.range.first, r.range.per_octave), first_rise / 4.0);
  EXPECT_GT(grid_frequency(r.range.first + 1, r.range.per_octave), first_rise / 4.0);
}

// A design of closed or vented with every limit parameter gives the most it plays over its
// passband: the very figure that the search gives for the same box, within the amplifier's
// power where it is the tighter, and none without a maximum level.
TEST(work_out, gives_each_design_the_searchs_passband_figure) {
  study s;
  s.driver = sample_woofer();
  s.amp_w = 40.0;
  s.groups.push_back({});
  s.groups[0].designs = {{design_by::volume, 1.0f}};
  const study_results r = work_out(s);
  ASSERT_TRUE(r.designs[0].passband);
  search_study search;
  search.driver = s.driver;
  search.amp_w = s.amp_w;
  const std::optional<searched_design> same = closed_candidate(search, 1.0f);
  ASSERT_TRUE(same);
  EXPECT_EQ(r.designs[0].passband->f3, same->f3);
  EXPECT_EQ(r.designs[0].passband->output.spl_db, same->output.spl_db);
  EXPECT_EQ(r.designs[0].passband->output.limit, same->output.limit);

  s.driver.xmax.reset();
  EXPECT_FALSE(work_out(s).designs[0].passband);
}

// Vents that reach their speed limit below the drive are offered the fewest, then the
// narrowest, of the usual set that fit the box and stay within the limit: a study of those
// vents fails neither, and each set with fewer vents, or as many but narrower, fails one.
TEST(work_out, offers_vents_that_fit_and_stay_within_their_speed_at_the_drive) {
  study s;
  s.driver = sample_woofer(0.0);
  s.volts = 12.0;
  s.build = study_build{};
  s.groups.push_back({});
  s.groups[0].kind = box_kind::vented;
  s.groups[0].designs = {{design_by::volume, 1.4f}};
  s.groups[0].vents.diameter_in = 1.0f;
  const auto fails = [&](int count, double diameter) {
    study t = s;
    t.groups[0].vents.count = count;
    t.groups[0].vents.diameter_in = static_cast<float>(diameter / metres_per_inch);
    return work_out(t).designs[0].vents_fail;
  };
  const design_result r = work_out(s).designs[0];
  ASSERT_TRUE(r.vents_fail);
  ASSERT_TRUE(r.working_vents);
  const vent_set v = *r.working_vents;
  EXPECT_FALSE(fails(v.count, v.diameter)) << v.count << " of " << v.diameter;
  for (const int n : default_vent_counts) {
    for (const double dm : default_vent_diameters) {
      if (n < v.count || (n == v.count && dm < v.diameter)) {
        EXPECT_TRUE(fails(n, dm)) << n << " of " << dm;
      }
    }
  }
}

}  // namespace
}  // namespace ovantic
