#include "response/output/words.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/designs.h"

namespace ovantic {
namespace {

design vented_design() {
  design d;
  d.kind = box_kind::vented;
  d.number = 2;
  d.vb = 1.09f;
  d.fb = 33.85f;
  d.ql = 7.0f;
  return d;
}

// The figures of the companion's own lines in the conversation's units or metric ones first,
// the other beside them where both are shown.
TEST(words, show_volumes_and_vents_in_the_systems_units_first) {
  const struct {
    unit_system system;
    const char *legend, *volume, *vent;
  } cases[] = {
      {unit_system::conversation, "vented, Vb 1.09 cu ft, Fb 33.85 Hz as built, Ql 7.00",
       "1.09 cu ft (30.87 L)", "2.00 in"},
      {unit_system::metric, "vented, Vb 30.87 L, Fb 33.85 Hz as built, Ql 7.00",
       "30.87 L (1.09 cu ft)", "50.8 mm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(legend_of(vented_design(), c.system), c.legend);
    EXPECT_EQ(volume_text(1.09 * 0.028316846592, c.system), c.volume);
    EXPECT_EQ(vent_length_text(2.0f, c.system), c.vent);
  }
}

// A warning that doubts a number given bare says what it was taken as and how to write what
// was probably meant, on the command line or in a driver file; a number with a unit gets none.
TEST(words, say_how_to_write_a_bare_number_that_was_probably_meant_otherwise) {
  const warning::vent_too_long too_long{208.12, 3.0};
  const struct {
    bare_number bare;
    const char* said;
  } cases[] = {
      {{"--vent-diameter", false, "75", unit::inch},
       "; --vent-diameter 75 was taken as 75 in (1905 mm): for millimetres write 75mm"},
      {{"--vent-diameter", false, "75", unit::millimetre},
       "; --vent-diameter 75 was taken as 75 mm (2.95276 in): for inches write 75in"},
  };
  for (const auto& c : cases) {
    response_request request;
    request.bare = {c.bare};
    EXPECT_EQ(
        warning_text(too_long, request),
        std::string("its vents come out 208.12 m long, longer than the 3 m of any box") + c.said);
  }
  const warning::implausible_moving_mass light{0.00732, 0.053, 0.3, 30.0};
  response_request file;
  file.bare = {{"vas", true, "62", unit::cubic_foot}};
  EXPECT_EQ(warning_text(light, file),
            "its cone's moving mass comes out 7.32 g on 530 cm2, 0.014 g per cm2, where cones "
            "weigh 0.03 to 3 g per cm2; vas = 62 in the driver file was taken as 62 ft3 "
            "(1755.64 L): for litres write vas = \"62 L\"");
  EXPECT_EQ(warning_text(light, response_request{}),
            "its cone's moving mass comes out 7.32 g on 530 cm2, 0.014 g per cm2, where cones "
            "weigh 0.03 to 3 g per cm2");
}

// An alignment's note says its own curve rises only where the rise shows in the three
// decimals it is printed with: a QB3 box's rise of 0.000141 dB does not, one of 0.000637 dB
// prints as 0.001.
TEST(words, say_an_alignment_rises_only_where_the_rise_shows) {
  const struct {
    float qts;
    const char* said;
  } cases[] = {
      {0.41f, "; the alignment's own curve does not rise above 0 dB\n"},
      {0.4125f, "; the alignment's own curve peaks 0.001 dB above 0\n"},
  };
  for (const auto& c : cases) {
    study s;
    s.driver.conversation = {{}, c.qts, 2.0f, 30.0f};
    s.groups.push_back({});
    s.groups[0].kind = box_kind::vented;
    s.groups[0].designs = {{design_by::alignment, 0.0f, alignment::qb3}};
    const design d = make_designs(s).at(0);
    const std::string report = report_of(d, s.driver, unit_system::conversation);
    const std::size_t line = report.find("# design 1 alignment QB3: ");
    ASSERT_NE(line, std::string::npos) << report;
    const std::string alignment = report.substr(line, report.find('\n', line) + 1 - line);
    EXPECT_TRUE(alignment.ends_with(c.said)) << alignment;
  }
}

}  // namespace
}  // namespace ovantic
