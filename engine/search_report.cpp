/*
 * Turns the front of a design search into a report. `report_for` runs the search once, then reads
 * everything against that front: a few picks within the user's bounds, where known boxes stand
 * beside it, and what relaxing one limit at a time gains. Designs are ranked and compared by their
 * rounded integer keys, so that ties hold at the keys' resolution, while gains and distances come
 * from the unrounded figures. The relaxations cost the most, as each one repeats the whole search.
 */
#include "engine/search_report.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "closed_box/closed_box_calc.h"
#include "engine/build_figures.h"
#include "engine/designs.h"
#include "engine/problems.h"
#include "shell/arithmetic.h"

namespace ovantic {
namespace {

// The Qtc of the closed box placed beside the alignments.
constexpr float butterworth_qtc = 0.707f;

// The three counts of a design in the picks' space: log gross volume, log F3 and output.
struct point3 {
  // Logs make equal ratios equal distances: 10 to 20 litres is as far as 20 to 40. The output
  // needs none, since dB is a log already.
  double volume, f3, output;
};
point3 point_of(const searched_design& d) {
  return {std::log(d.gross), std::log(d.f3), d.output.spl_db};
}

// Divides each difference by that count's range, so that litres, Hz and dB weigh alike: two
// designs at opposite ends of all three counts are sqrt(3) apart.
double scaled_distance(const point3& a, const point3& b, const point3& range) {
  const auto term = [](double x, double y, double span) {
    // A count that is the same over the whole front has no span; it adds nothing, where 0 / 0
    // would make the distance NaN.
    return span > 0.0 ? (x - y) / span : 0.0;
  };
  const double v = term(a.volume, b.volume, range.volume), f = term(a.f3, b.f3, range.f3),
               o = term(a.output, b.output, range.output);
  return std::sqrt(v * v + f * f + o * o);
}

// The first in the front's order of those within the bounds that `better` puts first.
template <typename Better>
std::optional<std::size_t> first_by(const std::vector<searched_design>& front,
                                    const std::vector<std::size_t>& inside, Better better) {
  std::optional<std::size_t> best;
  for (const std::size_t i : inside) {
    // Only a strictly better design replaces the best, so of equals the earliest index in `inside`
    // stays.
    if (!best || better(front[i], front[*best])) best = i;
  }
  return best;
}

// The vented boxes of the classical alignments that exist for the driver at the search's Ql,
// as `vented --alignment all` gives them: the conversation's Vb (cu ft) and Fb.
struct alignment_box {
  alignment named;
  float vb, fb;
};
std::vector<alignment_box> alignment_boxes(const search_study& s) {
  study st;
  st.driver = s.driver;
  study_group g;
  g.kind = box_kind::vented;
  g.ql = s.ql;
  g.designs = {{design_by::every_alignment}};
  st.groups = {g};
  std::vector<alignment_box> out;
  try {
    for (const design& d : make_designs(st)) {
      // Only designs that carry an alignment's name can be placed under one.
      if (d.named) out.push_back({*d.named, d.vb, d.vented.fb});
    }
  } catch (const study_error&) {
    // No alignment exists for the driver, or one meets a fault: none to place.
  }
  return out;
}

// The alignment's box with the feasible vent of the set that gives the most output.
alignment_place placed_alignment(const search_study& s, const alignment_box& a) {
  alignment_place place;
  place.named = a.named;
  // The conversation's volume is in cubic feet, but the vented candidate takes cubic metres.
  const double vb = static_cast<double>(a.vb) * cubic_metres_per_cubic_foot;
  const double fb = static_cast<double>(a.fb);
  for (const int vents : s.vent_counts) {
    for (const double diameter : s.vent_diameters) {
      search_rule why = search_rule::no_f3;
      const std::optional<searched_design> d = vented_candidate(s, vb, fb, vents, diameter, &why);
      if (!d) {
        // A failure counts only while no vent has worked: `broken` then holds the rule of the last
        // vent tried, and the first vent that works clears it.
        if (!place.design) place.broken = why;
        continue;
      }
      // On equal output the earlier vent stays: the earlier count in the set, then the earlier
      // diameter.
      if (!place.design || d->output_key > place.design->output_key) {
        place.design = d;
        place.broken.reset();
      }
    }
  }
  return place;
}

alignment_place placed_closed(const search_study& s) {
  alignment_place place;
  try {
    const closed_box_design box =
        closed_box_for_qtc(s.driver.conversation, butterworth_qtc, s.filled);
    search_rule why = search_rule::no_f3;
    place.design = closed_candidate(s, box.vb, &why);
    if (!place.design) place.broken = why;
  } catch (const arithmetic_fault&) {
    // A fault in the arithmetic leaves no box to try, so the place still gets a rule to show in
    // the design's stead.
    place.broken = search_rule::no_f3;
  }
  return place;
}

// `s` with one limit relaxed.
search_study relaxed(search_study s, relaxed_limit limit) {
  switch (limit) {
    case relaxed_limit::bent_vent:
      s.allow_long_vents = true;
      break;
    case relaxed_limit::vent_speed_25:
      s.vent_speed_limit = 25.0;
      break;
    case relaxed_limit::double_power:
      if (s.amp_w) {
        s.amp_w = 2.0 * *s.amp_w;
      } else if (s.driver.pe) {
        s.driver.pe = 2.0 * *s.driver.pe;
      }
      break;
    case relaxed_limit::xmax_and_a_half:
      // Xmax of 6 mm becomes 9 mm; a driver without one is searched unchanged.
      if (s.driver.xmax) s.driver.xmax = 1.5 * *s.driver.xmax;
      break;
  }
  return s;
}

}  // namespace

std::string_view relaxed_name(relaxed_limit limit) {
  switch (limit) {
    case relaxed_limit::bent_vent:
      return "bent or slot vent";
    case relaxed_limit::vent_speed_25:
      return "vent speed 25 m/s";
    case relaxed_limit::double_power:
      return "twice the power";
    case relaxed_limit::xmax_and_a_half:
      return "1.5 x Xmax";
  }
  return "";
}

bool within(const searched_design& d, const search_bounds& bounds) {
  // A bound that is not set lets every design through, and one that is set includes its own value:
  // 40 Hz passes an `f3_below` of 40.
  return (!bounds.max_gross || d.gross <= *bounds.max_gross) &&
         (!bounds.f3_below || d.f3 <= *bounds.f3_below) &&
         (!bounds.output_above || d.output.spl_db >= *bounds.output_above);
}

std::vector<searched_design> picks_of(const std::vector<searched_design>& front,
                                      const search_bounds& bounds) {
  std::vector<std::size_t> inside;
  for (std::size_t i = 0; i < front.size(); ++i) {
    if (within(front[i], bounds)) inside.push_back(i);
  }
  // Past this point the front has at least one design, which `front[0]` below relies on.
  if (inside.empty()) return {};
  // Each count's range over the whole front, which scales its distances.
  point3 low = point_of(front[0]), high = low;
  for (const searched_design& d : front) {
    const point3 p = point_of(d);
    low = {std::fmin(low.volume, p.volume), std::fmin(low.f3, p.f3),
           std::fmin(low.output, p.output)};
    high = {std::fmax(high.volume, p.volume), std::fmax(high.f3, p.f3),
            std::fmax(high.output, p.output)};
  }
  const point3 range{high.volume - low.volume, high.f3 - low.f3, high.output - low.output};

  std::vector<std::size_t> picked;
  const auto pick = [&](std::optional<std::size_t> i) {
    // One design can lead on two or three counts, and is then listed once.
    if (i && std::find(picked.begin(), picked.end(), *i) == picked.end()) picked.push_back(*i);
  };
  // The front's order breaks each tie: the smaller gross volume first.
  pick(first_by(front, inside, [](const searched_design& a, const searched_design& b) {
    return a.gross_key < b.gross_key;
  }));
  pick(first_by(front, inside, [](const searched_design& a, const searched_design& b) {
    return a.f3_key < b.f3_key;
  }));
  pick(first_by(front, inside, [](const searched_design& a, const searched_design& b) {
    return a.output_key > b.output_key;
  }));
  // Fills the remaining places with the design farthest from its nearest pick. On one axis, with 0
  // and 1 picked and 0.3 and 0.6 left, the nearest distances are 0.3 and 0.4, so 0.6 goes in.
  while (picked.size() < max_picks) {
    std::optional<std::size_t> farthest;
    // Below any real distance, so that even a design that ties a pick, at distance 0, can fill a
    // place.
    double distance = -1.0;
    for (const std::size_t i : inside) {
      if (std::find(picked.begin(), picked.end(), i) != picked.end()) continue;
      double nearest = std::numeric_limits<double>::infinity();
      for (const std::size_t j : picked) {
        nearest =
            std::fmin(nearest, scaled_distance(point_of(front[i]), point_of(front[j]), range));
      }
      if (nearest > distance) {
        distance = nearest;
        farthest = i;
      }
    }
    if (!farthest) break;
    picked.push_back(*farthest);
  }
  // Back from the order of picking to the front's own order.
  std::sort(picked.begin(), picked.end());
  std::vector<searched_design> out;
  out.reserve(picked.size());
  for (const std::size_t i : picked) out.push_back(front[i]);
  return out;
}

void place_on(const std::vector<searched_design>& front, alignment_place& place) {
  if (!place.design) return;
  const searched_design& a = *place.design;
  // The box need not be one of the search's own: it counts as on the front when no design there
  // beats it, a tie included.
  place.on_front = std::none_of(front.begin(), front.end(),
                                [&](const searched_design& f) { return beats(f, a); });
  if (place.on_front) return;
  // Each gain from the designs no worse on the two other counts; none where none is.
  const auto raise = [](std::optional<double>& gain, double value) {
    // A design no worse by its keys can still be worse by less than their resolution; that shows
    // as a gain of 0, not a negative one.
    if (!gain || value > *gain) gain = std::fmax(value, 0.0);
  };
  // Each gain is the best on its count alone and may come from a different design, so the three do
  // not add up to one box. Against 40 l, 40 Hz and 97 dB, a design of 30 l, 38 Hz and 98 dB offers
  // 1 dB, 2 Hz or 0.010 m^3.
  for (const searched_design& f : front) {
    if (f.gross_key <= a.gross_key && f.f3_key <= a.f3_key) {
      raise(place.gain_spl_db, f.output.spl_db - a.output.spl_db);
    }
    if (f.gross_key <= a.gross_key && f.output_key >= a.output_key) {
      raise(place.gain_f3_hz, a.f3 - f.f3);
    }
    if (f.f3_key <= a.f3_key && f.output_key >= a.output_key) {
      raise(place.gain_volume, a.gross - f.gross);
    }
  }
}

search_report report_for(const search_study& s, const search_bounds& bounds) {
  search_report r;
  r.result = search(s);
  for (const searched_design& d : picks_of(r.result.front, bounds)) {
    const std::optional<box_dimensions> inside = inside_of(s.build, d.gross);
    r.picks.push_back(
        {d, headroom_of(s, d), inside ? cut_list_for(*inside, s.build.wall) : std::nullopt});
  }
  // The kinds searched: a vented alignment on a front of closed boxes alone says nothing.
  if (s.vented) {
    for (const alignment_box& a : alignment_boxes(s)) {
      r.alignments.push_back(placed_alignment(s, a));
    }
  }
  if (s.closed) r.alignments.push_back(placed_closed(s));
  // Runs once the closed box has joined the alignments, so that it is placed too.
  for (alignment_place& place : r.alignments) place_on(r.result.front, place);

  // Points into `r.picks`, which must not grow from here on. With no design within the bounds it
  // stays null, and the relaxations give only the size of their fronts.
  const searched_design* loudest = nullptr;
  for (const search_pick& p : r.picks) {
    if (loudest == nullptr || p.design.output_key > loudest->output_key) loudest = &p.design;
  }
  for (const relaxed_limit limit : all_relaxations) {
    relaxation x{limit, 0, std::nullopt};
    // Starts from `s` each time, never from the last relaxation, so each gain is that of one limit
    // alone.
    const search_result again = search(relaxed(s, limit));
    x.front_size = again.front.size();
    if (loudest != nullptr) {
      for (const searched_design& d : again.front) {
        // Only designs no bigger and no higher in F3 than the loudest pick count, so the gain is
        // output won without giving up either; it stays unset where there is none.
        if (d.gross_key <= loudest->gross_key && d.f3_key <= loudest->f3_key) {
          const double gain = d.output.spl_db - loudest->output.spl_db;
          if (!x.gain_spl_db || gain > *x.gain_spl_db) x.gain_spl_db = gain;
        }
      }
    }
    r.relaxations.push_back(x);
  }
  return r;
}

}  // namespace ovantic
