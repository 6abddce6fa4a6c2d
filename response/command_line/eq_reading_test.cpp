/*
 * Checks the reading of --eq items from outside, through eq_stage_of and eq_stages_of. One test
 * reads good items and looks at the fields they fill and the defaults they leave, one walks a
 * table of bad items and compares the whole message, and one checks the order and the length limit
 * of a chain. A change to the wording of a message tested here has to be made in both places.
 */
#include "response/command_line/eq_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response/common/response_error.h"

namespace ovantic {
namespace {

TEST(eq_stage_of, reads_each_stage_with_its_defaults) {
  // A closed box may leave out the starting pair, so f0 stays unset; the vented item below gives
  // all four figures.
  const eq_stage t = eq_stage_of("lt:20,0.5", eq_place::closed);
  EXPECT_EQ(t.kind, eq_kind::transform);
  EXPECT_FALSE(t.f0);
  EXPECT_EQ(t.fp, 20.0);
  EXPECT_EQ(t.qp, 0.5);
  const eq_stage t4 = eq_stage_of("lt:40,0.9,20,0.5", eq_place::vented);
  EXPECT_EQ(t4.f0, 40.0);
  EXPECT_EQ(t4.q0, 0.9);

  // The value is the multiple itself, 0.8, with times_fb telling it from hertz. kind= is left out,
  // so the alignment is the default.
  const eq_stage hp = eq_stage_of("hp:0.8fb,order=4", eq_place::vented);
  EXPECT_EQ(hp.kind, eq_kind::high_pass);
  EXPECT_EQ(hp.corner.value, 0.8);
  EXPECT_TRUE(hp.corner.times_fb);
  EXPECT_EQ(hp.order, 4);
  EXPECT_EQ(hp.alignment, alignment_of_pass::butterworth);
  // No order is given, and the default of 2 is even, which is what lets kind=lr stand alone.
  const eq_stage lp = eq_stage_of("lp:80Hz,kind=lr", eq_place::search);
  EXPECT_EQ(lp.corner.value, 80.0);
  EXPECT_FALSE(lp.corner.times_fb);
  EXPECT_EQ(lp.order, 2);
  EXPECT_EQ(lp.alignment, alignment_of_pass::linkwitz_riley);
  // q= is taken here because the default order and alignment are the ones it needs.
  EXPECT_EQ(eq_stage_of("hp:25,q=0.9", eq_place::closed).q, 0.9);

  const eq_stage shelf = eq_stage_of("shelf:40,-6", eq_place::closed);
  EXPECT_EQ(shelf.db, -6.0);
  EXPECT_FALSE(shelf.slope);
  // The plus sign before the 3 is accepted, and the width may come in octaves in place of a Q.
  EXPECT_EQ(eq_stage_of("peq:40,+3,bw=1.5", eq_place::closed).bandwidth, 1.5);
  EXPECT_EQ(eq_stage_of("gain:-3.5", eq_place::closed).db, -3.5);
}

// Each fault names the item and what it takes, as a usage error.
TEST(eq_stage_of, names_the_item_and_what_it_takes) {
  const std::string stages =
      "a stage is lt:FP,QP, lt:F0,Q0,FP,QP, hp:FC, lp:FC, shelf:F0,DB, peq:F0,DB,q=Q or gain:DB";
  // Some rows pin which check comes first. hp:0 is reported as not above zero, not as out of
  // range; hp:0.001fb quotes 0.001, since the suffix is gone by then; and hp:30,kind=lr,q=0.7 is
  // refused for its kind, as its default order of 2 would allow the q. The shelf's limit is 2.3527
  // at 20 dB, printed as 2.352.
  const struct {
    const char* item;
    eq_place place;
    std::string message;
  } cases[] = {
      {"bp:40", eq_place::closed, "--eq 'bp:40': 'bp' is not a stage; " + stages},
      {"hp", eq_place::closed, "--eq 'hp': " + stages},
      {"hp:", eq_place::closed, "--eq 'hp:': an empty figure; " + stages},
      {"hp:30,order=0", eq_place::closed, "--eq 'hp:30,order=0': the order is 1 to 4, not '0'"},
      {"hp:30,order=5", eq_place::closed, "--eq 'hp:30,order=5': the order is 1 to 4, not '5'"},
      {"lp:30,order=3,kind=lr", eq_place::closed,
       "--eq 'lp:30,order=3,kind=lr': a Linkwitz-Riley pass has an even order, 2 or 4"},
      {"hp:30,kind=x", eq_place::closed,
       "--eq 'hp:30,kind=x': the kind is bw (Butterworth) or lr (Linkwitz-Riley), not 'x'"},
      {"hp:30,order=4,q=0.7", eq_place::closed,
       "--eq 'hp:30,order=4,q=0.7': q= sets a second-order section's Q: it takes order 2, "
       "Butterworth"},
      {"hp:30,kind=lr,q=0.7", eq_place::closed,
       "--eq 'hp:30,kind=lr,q=0.7': q= sets a second-order section's Q: it takes order 2, "
       "Butterworth"},
      {"hp:30,slope=1", eq_place::closed,
       "--eq 'hp:30,slope=1': 'slope' is not a figure of this stage"},
      {"hp:order=2,30", eq_place::closed,
       "--eq 'hp:order=2,30': the figures come before the named ones (order=, q=, ...)"},
      {"peq:40,3", eq_place::closed, "--eq 'peq:40,3': a band needs its width: q=Q or bw=OCTAVES"},
      {"peq:40,3,q=1,bw=1", eq_place::closed, "--eq 'peq:40,3,q=1,bw=1': give q= or bw=, not both"},
      {"shelf:40,6,q=0.7,slope=1", eq_place::closed,
       "--eq 'shelf:40,6,q=0.7,slope=1': give slope= or q=, not both"},
      {"shelf:40,20,slope=5", eq_place::closed,
       "--eq 'shelf:40,20,slope=5': a slope of 5 is too steep for 20 dB: it is below 2.352"},
      {"hp:0", eq_place::closed, "--eq 'hp:0': '0' is not above zero: the corner"},
      {"hp:-20", eq_place::closed, "--eq 'hp:-20': '-20' is not above zero: the corner"},
      {"hp:abc", eq_place::closed, "--eq 'hp:abc': 'abc' is not a number: the corner"},
      {"hp:nan", eq_place::closed, "--eq 'hp:nan': 'nan' is not a number: the corner"},
      {"hp:1e300", eq_place::closed,
       "--eq 'hp:1e300': '1e300' is not within 0.1 to 100000 Hz: the corner"},
      {"lp:0.05", eq_place::closed,
       "--eq 'lp:0.05': '0.05' is not within 0.1 to 100000 Hz: the corner"},
      {"hp:0.001fb", eq_place::vented,
       "--eq 'hp:0.001fb': '0.001' is not within 0.01 to 100 times Fb: the corner"},
      {"hp:0fb", eq_place::vented, "--eq 'hp:0fb': '0' is not above zero: the corner"},
      {"gain:61", eq_place::closed, "--eq 'gain:61': '61' is not within -60 to 60 dB: the gain"},
      {"peq:40,3,q=1000", eq_place::closed,
       "--eq 'peq:40,3,q=1000': '1000' is not within 0.01 to 100: the Q"},
      {"lt:20", eq_place::closed,
       "--eq 'lt:20': a transform is lt:FP,QP (from a closed box's own Fc and Qtc) or "
       "lt:F0,Q0,FP,QP"},
      {"lt:20,0.5", eq_place::vented,
       "--eq 'lt:20,0.5': a transform here needs its starting pair: lt:F0,Q0,FP,QP"},
      {"lt:20,0.5", eq_place::search,
       "--eq 'lt:20,0.5': a transform here needs its starting pair: lt:F0,Q0,FP,QP"},
      {"hp:0.8fb", eq_place::closed,
       "--eq 'hp:0.8fb': a closed box has no Fb to set the corner by; give it in Hz"},
      {"gain:1,2", eq_place::closed, "--eq 'gain:1,2': a gain is gain:DB"},
      {"hp:\x01", eq_place::closed, "--eq 'hp:\\x01': '\\x01' is not a number: the corner"},
  };
  for (const auto& c : cases) {
    try {
      eq_stage_of(c.item, c.place);
      // Reached when nothing was thrown. It records a failure without leaving the loop, so the
      // remaining rows are still tried.
      ADD_FAILURE() << "accepted " << c.item;
    } catch (const response_error& e) {
      // Streaming the item tells which row failed, as the rows share these lines.
      EXPECT_EQ(e.status, status_usage) << c.item;
      EXPECT_EQ(e.message, c.message) << c.item;
    }
  }
}

TEST(eq_stages_of, keeps_the_order_given_and_bounds_the_chain) {
  const std::vector<eq_stage> chain = eq_stages_of({"hp:20", "gain:-3", "lp:80"}, eq_place::closed);
  // ASSERT stops the test here on a wrong size, before the indexing below could run past the end.
  ASSERT_EQ(chain.size(), 3U);
  EXPECT_EQ(chain[0].kind, eq_kind::high_pass);
  EXPECT_EQ(chain[1].kind, eq_kind::gain);
  EXPECT_EQ(chain[2].kind, eq_kind::low_pass);
  // A full chain of 16 is accepted and one of 17 refused, which fixes the limit as inclusive.
  EXPECT_EQ(
      eq_stages_of(std::vector<std::string>(max_eq_stages, "gain:1"), eq_place::closed).size(),
      max_eq_stages);
  EXPECT_THROW(
      eq_stages_of(std::vector<std::string>(max_eq_stages + 1, "gain:1"), eq_place::closed),
      response_error);
}

}  // namespace
}  // namespace ovantic
