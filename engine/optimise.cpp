#include "engine/optimise.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "acoustics/box.h"
#include "acoustics/vents.h"
#include "closed_box/closed_box_calc.h"
#include "engine/build_figures.h"
#include "engine/vent_formula.h"
#include "shell/arithmetic.h"

namespace ovantic {
namespace {

// Half the passband level's power, and twice it: 10 log10 2 = 3.0103 dB either way.
constexpr double half_power = 0.5;
constexpr double double_power = 2.0;
// The lowest frequency of the scan, as a fraction of Fs.
constexpr double scan_floor = 0.1;

// The scan's frequencies from the band top down, each with its angular frequency: the same
// for every box of a search.
struct scan_grid {
  std::vector<double> hz;
  std::vector<angular> w;
};

scan_grid scan_for(double band_top, double fs) {
  scan_grid g;
  const double lowest = scan_floor * fs;
  if (!(band_top > lowest) || !std::isfinite(band_top / lowest)) {
    g.hz.push_back(band_top);
    g.w.emplace_back(band_top);
    return g;
  }
  const auto points =
      static_cast<long>(std::floor(scan_points_per_octave * std::log2(band_top / lowest)));
  g.hz.reserve(static_cast<std::size_t>(points) + 1);
  for (long k = 0; k <= points; ++k) {
    const double f = band_top * std::exp2(-static_cast<double>(k) / scan_points_per_octave);
    g.hz.push_back(f);
    g.w.emplace_back(f);
  }
  return g;
}

// A point of the passband, from F3 up, with what a volt drives there.
struct passband_point {
  double hz;
  circuit_squares squares;
  double gain2 = 1.0;  // |H|^2 of the chain ahead of the driver, where there is one
};

// One box's curve on the scan: its F3, its highest rise, and the points from F3 up.
struct scanned_box {
  std::optional<search_rule> broken;
  double f3 = 0.0;
  double peak_ratio = 0.0;  // the highest power over the passband level's
  std::vector<passband_point> points;
};

// The kernel's squares at `f`, through the chain ahead of the driver where there is one: the
// driver sees the filtered drive, so that each square scales by |H|^2, and the point keeps
// |H|^2 for the power that the amplifier delivers.
passband_point filtered(const circuit_kernel& kernel, const eq_chain* chain, double f,
                        const angular& w) {
  passband_point p{f, kernel.at(w), 1.0};
  if (chain != nullptr) {
    p.gain2 = std::norm(chain_at(*chain, f));
    p.squares.pressure *= p.gain2;
    p.squares.excursion *= p.gain2;
    p.squares.vent_flow *= p.gain2;
  }
  return p;
}

scanned_box scan_box(const circuit_kernel& kernel, const scan_grid& grid, double passband2,
                     const eq_chain* chain = nullptr) {
  // The passband's level through the chain: the box's own, times the chain's flat gain.
  if (chain != nullptr) passband2 *= passband_gain(*chain) * passband_gain(*chain);
  scanned_box box;
  std::size_t crossing = grid.hz.size();  // the first point from the top below half power
  for (std::size_t k = 0; k < grid.hz.size(); ++k) {
    const passband_point point = filtered(kernel, chain, grid.hz[k], grid.w[k]);
    const double ratio = point.squares.pressure / passband2;
    box.peak_ratio = std::fmax(box.peak_ratio, ratio);
    if (crossing == grid.hz.size()) {
      if (ratio < half_power) {
        crossing = k;
      } else {
        box.points.push_back(point);
      }
    }
  }
  if (!std::isfinite(box.peak_ratio) || crossing == 0 || crossing == grid.hz.size()) {
    box.broken = search_rule::no_f3;
    return box;
  }
  if (box.peak_ratio > double_power) {
    box.broken = search_rule::not_flat;
    return box;
  }
  // Halved in log frequency until the two ends are neighbouring doubles.
  double lo = grid.hz[crossing], hi = grid.hz[crossing - 1];
  passband_point at_hi = box.points.back();
  for (int i = 0; i < 200; ++i) {
    const double mid = std::sqrt(lo * hi);
    if (!(mid > lo && mid < hi)) break;
    const passband_point point = filtered(kernel, chain, mid, angular(mid));
    if (point.squares.pressure / passband2 < half_power) {
      lo = mid;
    } else {
      hi = mid;
      at_hi = point;
    }
  }
  box.f3 = hi;
  if (hi < box.points.back().hz) box.points.push_back(at_hi);
  return box;
}

// The most the box plays over its points within `limits`, into a coil of resistance `re`,
// with vents of total area `area` (0: none): the lowest over the points of the level at
// which the first limit is reached. On a tie the limit named first in output_limit is given.
passband_output output_of(const scanned_box& box, const output_limits& limits, double re,
                          double area) {
  const double power_volts2 = limits.power_w * re;
  const double xmax2 = limits.xmax * limits.xmax;
  const double flow2 = limits.vent_speed * limits.vent_speed * area * area;
  double least = HUGE_VAL;
  passband_output out{HUGE_VAL, limits.power_limit, 0.0};
  for (const passband_point& p : box.points) {
    // The squared volts ahead of the chain that each limit allows here: the power limit is
    // on what the amplifier delivers, |H| times its input.
    double volts2 = power_volts2 / p.gain2;
    output_limit limit = limits.power_limit;
    const double by_excursion = xmax2 / p.squares.excursion;
    if (by_excursion < volts2) {
      volts2 = by_excursion;
      limit = output_limit::excursion;
    }
    if (area > 0.0) {
      const double by_vent = flow2 / p.squares.vent_flow;
      if (by_vent < volts2) {
        volts2 = by_vent;
        limit = output_limit::vent;
      }
    }
    const double level = p.squares.pressure * volts2;
    if (level < least) {
      least = level;
      out.limit = limit;
      out.hz = p.hz;
    }
  }
  out.spl_db = 10.0 * std::log10(least);
  return out;
}

std::int64_t key_of(double value) {
  return std::llround(value * 1e6);
}

// Rounds the three counts that the front compares.
void set_keys(searched_design& d) {
  d.gross_key = key_of(d.gross / cubic_metres_per_litre);
  d.f3_key = key_of(d.f3);
  d.output_key = key_of(d.output.spl_db);
}

// The inside's depth for a gross volume, in the build's shape; NaN where none.
double inside_depth(const study_build& b, double gross) {
  const std::optional<box_dimensions> inside = inside_of(b, gross);
  return inside ? inside->depth : std::nan("");
}

std::optional<double> gross_of(const study_build& b, double net, double vents) {
  const std::optional<gross_volume> g =
      gross_volume_for(net, {b.displacement.value_or(0.0), vents, b.bracing_percent});
  if (!g) return std::nullopt;
  return g->gross;
}

// The search's chain for a candidate: every stage for a vented box, resolved at its Fb; for
// a closed one, those not given relative to Fb, at its Fc and Qtc. None where no stage
// applies.
std::optional<eq_chain> chain_for(const search_study& s, std::optional<double> fc,
                                  std::optional<double> qtc, std::optional<double> fb) {
  std::vector<eq_stage> stages;
  for (const eq_stage& stage : s.eq) {
    if (fb || !stage.corner.times_fb) stages.push_back(stage);
  }
  if (stages.empty()) return std::nullopt;
  return resolve_chain(stages, fc, qtc, fb);
}

const eq_chain* pointer_to(const std::optional<eq_chain>& chain) {
  return chain ? &*chain : nullptr;
}

// What a search needs of the driver, once for all its boxes.
struct search_setup {
  driver_model driver;
  double passband2;
  output_limits limits;
  scan_grid grid;
};

search_setup setup_of(const search_study& s) {
  search_setup u{circuit_driver(s.driver), 0.0, limits_of(s), {}};
  u.passband2 = passband_pressure_squared(u.driver);
  u.grid = scan_for(s.band_top, u.driver.fs);
  return u;
}

// The closed box of the conversation's chain for `vb_cu_ft`, scanned.
struct closed_box_scan {
  closed_box_design chain{};
  scanned_box box;
};

std::optional<closed_box_scan> scan_closed(const search_study& s, const search_setup& u,
                                           float vb_cu_ft) {
  closed_box_scan c;
  try {
    c.chain = closed_box_for_volume(s.driver.conversation, vb_cu_ft, s.filled);
  } catch (const arithmetic_fault&) {
    return std::nullopt;
  }
  const closed_circuit circuit{static_cast<double>(c.chain.fc), static_cast<double>(c.chain.qtc)};
  const std::optional<eq_chain> chain = chain_for(s, circuit.fc, circuit.qtc, std::nullopt);
  c.box =
      scan_box(circuit_kernel::closed(u.driver, circuit), u.grid, u.passband2, pointer_to(chain));
  return c;
}

std::optional<searched_design> closed_searched(const search_study& s, const search_setup& u,
                                               const closed_box_scan& c, double net,
                                               search_rule* why) {
  const auto broken = [&](search_rule rule) -> std::optional<searched_design> {
    if (why != nullptr) *why = rule;
    return std::nullopt;
  };
  if (c.box.broken) return broken(*c.box.broken);
  searched_design d;
  d.kind = box_kind::closed;
  d.vb = net;
  d.conversation_vb = c.chain.vb;
  d.qtc = c.chain.qtc;
  d.fc = c.chain.fc;
  const std::optional<double> gross = gross_of(s.build, net, 0.0);
  if (!gross) return broken(search_rule::no_f3);
  d.gross = *gross;
  d.depth = inside_depth(s.build, d.gross);
  d.f3 = c.box.f3;
  d.peak_db = 10.0 * std::log10(c.box.peak_ratio);
  d.output = output_of(c.box, u.limits, u.driver.re, 0.0);
  set_keys(d);
  return d;
}

// The vented design of a scanned box with `vents` of `diameter`, or the rule it breaks.
std::optional<searched_design> vented_searched(const search_study& s, const search_setup& u,
                                               const scanned_box& box, double vb, double fb,
                                               int vents, double diameter, search_rule* why) {
  const auto broken = [&](search_rule rule) -> std::optional<searched_design> {
    if (why != nullptr) *why = rule;
    return std::nullopt;
  };
  if (box.broken) return broken(*box.broken);
  searched_design d;
  d.kind = box_kind::vented;
  d.vents = vents;
  d.vent_diameter = diameter;
  d.vb = vb;
  d.fb = fb;
  d.conversation_vb = static_cast<float>(vb / cubic_metres_per_cubic_foot);
  d.vent_length = vent_length(d.conversation_vb, static_cast<float>(fb), diameter, vents);
  if (!(d.vent_length > 0.0) || !std::isfinite(d.vent_length)) {
    return broken(search_rule::vent_length);
  }
  const std::optional<double> gross =
      gross_of(s.build, vb, vent_displacement(vents, diameter, s.build.vent_wall, d.vent_length));
  if (!gross) return broken(search_rule::vent_length);
  d.gross = *gross;
  d.depth = inside_depth(s.build, d.gross);
  if (!s.allow_long_vents && !vent_fits(diameter, d.vent_length, d.depth)) {
    return broken(search_rule::vent_fit);
  }
  d.pipe_hz = vent_pipe_resonance(diameter, d.vent_length);
  if (!(d.pipe_hz > s.band_top)) return broken(search_rule::pipe_resonance);
  d.f3 = box.f3;
  d.peak_db = 10.0 * std::log10(box.peak_ratio);
  d.output = output_of(box, u.limits, u.driver.re, vent_area(vents, diameter));
  set_keys(d);
  return d;
}

// The grid's point `i` of `n` from `from` to `to`, both ends included, evenly in log.
double grid_point(double from, double to, int i, int n) {
  if (n < 2) return from;
  return from * std::pow(to / from, static_cast<double>(i) / static_cast<double>(n - 1));
}

// The front's order.
bool in_front_order(const searched_design& a, const searched_design& b) {
  const auto order = [](const searched_design& d) {
    return std::make_tuple(d.gross_key, d.f3_key, -d.output_key, d.kind == box_kind::vented,
                           d.vents, d.vent_diameter, d.vb, d.fb.value_or(0.0));
  };
  return order(a) < order(b);
}

}  // namespace

std::string_view output_limit_name(output_limit limit) {
  switch (limit) {
    case output_limit::thermal:
      return "thermal";
    case output_limit::amplifier:
      return "amplifier";
    case output_limit::excursion:
      return "excursion";
    case output_limit::vent:
      return "vent";
  }
  return "";
}

std::string_view search_rule_name(search_rule rule) {
  switch (rule) {
    case search_rule::no_f3:
      return "no F3";
    case search_rule::not_flat:
      return "not flat";
    case search_rule::vent_length:
      return "vent length";
    case search_rule::vent_fit:
      return "vent fit";
    case search_rule::pipe_resonance:
      return "pipe resonance";
  }
  return "";
}

driver_model circuit_driver(const study_driver& driver) {
  return {driver.qes.value_or(0.0),
          driver.qms.value_or(0.0),
          static_cast<double>(driver.conversation.vas) * cubic_metres_per_cubic_foot,
          static_cast<double>(driver.conversation.fs),
          driver.re.value_or(0.0),
          driver.sd.value_or(0.0),
          driver.le};
}

output_limits limits_of(const search_study& s) {
  output_limits l;
  l.power_w = s.driver.pe.value_or(0.0);
  if (s.amp_w && *s.amp_w < l.power_w) {
    l.power_w = *s.amp_w;
    l.power_limit = output_limit::amplifier;
  }
  l.xmax = s.driver.xmax.value_or(0.0);
  l.vent_speed = s.vent_speed_limit;
  return l;
}

std::optional<passband_figures> passband_of(const driver_model& driver,
                                            const circuit_kernel& kernel, double vent_area_m2,
                                            double band_top, const output_limits& limits,
                                            search_rule* why, const eq_chain* chain) {
  const scanned_box box =
      scan_box(kernel, scan_for(band_top, driver.fs), passband_pressure_squared(driver), chain);
  if (box.broken) {
    if (why != nullptr) *why = *box.broken;
    return std::nullopt;
  }
  return passband_figures{box.f3, 10.0 * std::log10(box.peak_ratio),
                          output_of(box, limits, driver.re, vent_area_m2)};
}

bool beats(const searched_design& a, const searched_design& b) {
  const bool no_worse =
      a.gross_key <= b.gross_key && a.f3_key <= b.f3_key && a.output_key >= b.output_key;
  const bool better =
      a.gross_key < b.gross_key || a.f3_key < b.f3_key || a.output_key > b.output_key;
  return no_worse && better;
}

std::vector<searched_design> front_of(std::vector<searched_design> designs) {
  // In this order every design that beats another comes before it, and one that is itself
  // beaten is beaten by one on the front, which beats the other as well.
  std::sort(designs.begin(), designs.end(), in_front_order);
  std::vector<searched_design> front;
  for (const searched_design& d : designs) {
    const bool beaten = std::any_of(front.begin(), front.end(),
                                    [&](const searched_design& f) { return beats(f, d); });
    if (!beaten) front.push_back(d);
  }
  return front;
}

std::optional<searched_design> closed_candidate(const search_study& s, float vb_cu_ft,
                                                search_rule* why) {
  const search_setup u = setup_of(s);
  const std::optional<closed_box_scan> c = scan_closed(s, u, vb_cu_ft);
  if (!c) {
    if (why != nullptr) *why = search_rule::no_f3;
    return std::nullopt;
  }
  return closed_searched(s, u, *c, static_cast<double>(vb_cu_ft) * cubic_metres_per_cubic_foot,
                         why);
}

std::optional<searched_design> vented_candidate(const search_study& s, double vb, double fb,
                                                int vents, double diameter, search_rule* why) {
  const search_setup u = setup_of(s);
  const std::optional<eq_chain> chain = chain_for(s, std::nullopt, std::nullopt, fb);
  const scanned_box box =
      scan_box(circuit_kernel::vented(u.driver, {vb, fb, static_cast<double>(s.ql)}), u.grid,
               u.passband2, pointer_to(chain));
  return vented_searched(s, u, box, vb, fb, vents, diameter, why);
}

std::vector<limit_headroom> headroom_of(const search_study& s, const searched_design& d) {
  const search_setup u = setup_of(s);
  const circuit_kernel kernel =
      d.kind == box_kind::closed
          ? circuit_kernel::closed(u.driver,
                                   {static_cast<double>(d.fc), static_cast<double>(d.qtc)})
          : circuit_kernel::vented(u.driver, {d.vb, d.fb.value_or(0.0), static_cast<double>(s.ql)});
  const bool closed = d.kind == box_kind::closed;
  const std::optional<eq_chain> chain =
      closed ? chain_for(s, static_cast<double>(d.fc), static_cast<double>(d.qtc), std::nullopt)
             : chain_for(s, std::nullopt, std::nullopt, d.fb);
  const scanned_box box = scan_box(kernel, u.grid, u.passband2, pointer_to(chain));
  const double area = d.kind == box_kind::vented ? vent_area(d.vents, d.vent_diameter) : 0.0;
  const double power_volts2 = u.limits.power_w * u.driver.re;
  const double xmax2 = u.limits.xmax * u.limits.xmax;
  const double flow2 = u.limits.vent_speed * u.limits.vent_speed * area * area;
  // The least level each limit allows over the passband, squared pressure.
  double by_power = HUGE_VAL, by_excursion = HUGE_VAL, by_vent = HUGE_VAL;
  for (const passband_point& p : box.points) {
    by_power = std::fmin(by_power, p.squares.pressure * power_volts2 / p.gain2);
    by_excursion = std::fmin(by_excursion, p.squares.pressure * xmax2 / p.squares.excursion);
    if (area > 0.0) by_vent = std::fmin(by_vent, p.squares.pressure * flow2 / p.squares.vent_flow);
  }
  const double least = std::fmin(by_power, std::fmin(by_excursion, by_vent));
  std::vector<limit_headroom> out;
  const auto add = [&](output_limit limit, double level) {
    if (limit != d.output.limit) out.push_back({limit, 10.0 * std::log10(level / least)});
  };
  add(u.limits.power_limit, by_power);
  add(output_limit::excursion, by_excursion);
  if (area > 0.0) add(output_limit::vent, by_vent);
  return out;
}

search_result search(const search_study& s, bool keep_feasible) {
  search_result r;
  const search_setup u = setup_of(s);
  const double vas = u.driver.vas, fs = u.driver.fs;
  std::vector<searched_design> feasible;
  const auto count = [&](const std::optional<searched_design>& d, search_rule why) {
    ++r.candidates;
    if (d) {
      feasible.push_back(*d);
    } else {
      ++r.removed.at(static_cast<std::size_t>(why));
    }
  };
  for (int i = 0; i < s.grid; ++i) {
    const double vb = grid_point(s.vb_from * vas, s.vb_to * vas, i, s.grid);
    if (s.closed) {
      search_rule why = search_rule::no_f3;
      const auto vb_cu_ft = static_cast<float>(vb / cubic_metres_per_cubic_foot);
      const std::optional<closed_box_scan> c = scan_closed(s, u, vb_cu_ft);
      std::optional<searched_design> d = c ? closed_searched(s, u, *c, vb, &why) : std::nullopt;
      count(d, why);
    }
    if (!s.vented) continue;
    for (int j = 0; j < s.grid; ++j) {
      const double fb = grid_point(s.fb_from * fs, s.fb_to * fs, j, s.grid);
      // A vent set changes only the vents' speed limit: the curve is the box's.
      const std::optional<eq_chain> chain = chain_for(s, std::nullopt, std::nullopt, fb);
      const scanned_box box =
          scan_box(circuit_kernel::vented(u.driver, {vb, fb, static_cast<double>(s.ql)}), u.grid,
                   u.passband2, pointer_to(chain));
      for (const int vents : s.vent_counts) {
        for (const double diameter : s.vent_diameters) {
          search_rule why = search_rule::no_f3;
          std::optional<searched_design> d =
              vented_searched(s, u, box, vb, fb, vents, diameter, &why);
          count(d, why);
        }
      }
    }
  }
  if (keep_feasible) r.feasible = feasible;
  r.front = front_of(std::move(feasible));
  return r;
}

}  // namespace ovantic
