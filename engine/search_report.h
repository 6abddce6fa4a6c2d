// What a builder reads off a search: a few designs of the front picked to span it within the
// builder's bounds, with the headroom each leaves; the classical alignments placed on the
// front; and what relaxing one limit at a time would buy.
#ifndef OVANTIC_ENGINE_SEARCH_REPORT_H_
#define OVANTIC_ENGINE_SEARCH_REPORT_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/optimise.h"

namespace ovantic {

// The most designs picked off a front.
inline constexpr std::size_t max_picks = 15;

// What the builder asks of a design; each bound absent where not given.
struct search_bounds {
  std::optional<double> max_gross;     // m^3
  std::optional<double> f3_below;      // Hz
  std::optional<double> output_above;  // dB
};

// Whether `d` meets `bounds`: no more gross volume, no higher F3, no less output.
bool within(const searched_design& d, const search_bounds& bounds);

struct search_pick {
  searched_design design;
  std::vector<limit_headroom> headroom;  // the power's, the excursion's, the vents' (vented)
  std::optional<cut_list> box;           // in the build's boards; none where they do not fit
};

// The classical alignment of a box, or the closed box of Qtc 0.707.
struct alignment_place {
  std::optional<alignment> named;  // none: the closed box of Qtc 0.707
  // The box with the feasible vent of the set that gives the most output; where no vent is
  // feasible, none, and `broken` the rule that the box or its last vent broke.
  std::optional<searched_design> design;
  std::optional<search_rule> broken;
  bool on_front = false;
  // Where a design of the front beats it, what the front offers beyond it at no cost in the
  // other two counts: more output, a lower F3, a smaller gross volume (m^3), each 0 or more.
  // None on the front, and none where nothing on the front is no worse on the two others.
  std::optional<double> gain_spl_db, gain_f3_hz, gain_volume;
};

// One limit relaxed, and the front again.
enum class relaxed_limit { bent_vent, vent_speed_25, double_power, xmax_and_a_half };
inline constexpr std::array<relaxed_limit, 4> all_relaxations = {
    relaxed_limit::bent_vent, relaxed_limit::vent_speed_25, relaxed_limit::double_power,
    relaxed_limit::xmax_and_a_half};
std::string_view relaxed_name(relaxed_limit limit);

struct relaxation {
  relaxed_limit limit;
  std::size_t front_size = 0;
  // The most output of the relaxed front with no more gross volume and no higher F3 than the
  // loudest pick, less the pick's output; none without a pick.
  std::optional<double> gain_spl_db;
};

struct search_report {
  search_result result;
  std::vector<search_pick> picks;  // in the front's order
  std::vector<alignment_place> alignments;
  std::vector<relaxation> relaxations;
};

// The designs of `front` (in its order) to pick within `bounds`: the smallest, the deepest
// and the loudest, then one at a time the farthest from those picked, at most max_picks, in
// the front's order.
std::vector<searched_design> picks_of(const std::vector<searched_design>& front,
                                      const search_bounds& bounds);

// Where `d` lies against `front`: on it, or the gains the front offers beyond it.
void place_on(const std::vector<searched_design>& front, alignment_place& place);

// The whole report of a search; the alignments of the kinds it searches.
search_report report_for(const search_study& s, const search_bounds& bounds);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_SEARCH_REPORT_H_
