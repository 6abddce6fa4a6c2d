#include "engine/build_figures.h"

#include <cmath>
#include <numbers>

#include "acoustics/units.h"
#include "acoustics/vents.h"
#include "engine/vent_formula.h"

namespace ovantic {

std::optional<box_dimensions> inside_of(const study_build& b, double gross) {
  if (b.height || b.width || b.depth) {
    return dimensions_from_two(gross, {b.height, b.width, b.depth});
  }
  return dimensions_for_ratio(gross, b.ratio);
}

namespace {

// The gross volume of the design's box with vents that take `vents` m³ of their own.
std::optional<gross_volume> gross_of(const study_build& b, const design& d, double vents) {
  const double net = static_cast<double>(d.vb) * cubic_metres_per_cubic_foot;
  return gross_volume_for(net, {b.displacement.value_or(0.0), vents, b.bracing_percent});
}

// The inside's depth of the design's box with `count` vents of `diameter` and `length`
// (metres), whose own volume is part of the gross volume; 0 where no box holds it.
double depth_with_vents(const study_build& b, const design& d, int count, double diameter,
                        double length) {
  const auto volume = gross_of(b, d, vent_displacement(count, diameter, b.vent_wall, length));
  if (!volume) return 0.0;
  const auto inside = inside_of(b, volume->gross);
  return inside ? inside->depth : 0.0;
}

// What fits where the vents do not: the widest vent at the same tuning and count, whose
// length is above zero, and the most vents of the same diameter; each in the box that it
// makes, since the vents' own volume is part of the box's.
vent_fit fit_of(const study_build& b, const design& d, double depth) {
  const design_vent& v = *d.vent;
  vent_fit fit;
  fit.depth_needed = depth_needed(v.diameter, v.length);
  fit.fits = vent_fits(v.diameter, v.length, depth);
  if (fit.fits) return fit;
  const auto vent_length_at = [&](double dm) { return vent_length(d.vb, *d.fb, dm, v.count); };
  const auto box_depth = [&](double dm, double l) {
    return depth_with_vents(b, d, v.count, dm, l);
  };
  // The widest that fits lies between the narrowest vent with a length and the given one.
  const double narrowest = narrowest_vent(d.vb, *d.fb, v.count);
  fit.largest_diameter = largest_fitting_diameter(vent_length_at, box_depth, narrowest, v.diameter);
  for (int n = v.count - 1; n >= 1 && !fit.fewer_vents; --n) {
    const double l = vent_length(d.vb, *d.fb, v.diameter, n);
    if (vent_fits(v.diameter, l, depth_with_vents(b, d, n, v.diameter, l))) fit.fewer_vents = n;
  }
  return fit;
}

}  // namespace

// A vent longer than this fits no box a builder would make.
constexpr double longest_vent = 3.0;  // m

std::vector<design_warning> range_warnings(const study& s, const design& d, const grid_range& range,
                                           const std::optional<limit_figures>& limits,
                                           const std::optional<design_build>& build) {
  std::vector<design_warning> out;
  if (d.vent) {
    // The box's inside: as built, or in the usual ratio for its net volume.
    const double net = static_cast<double>(d.vb) * cubic_metres_per_cubic_foot;
    const auto inside = build ? std::optional(build->box.internal) : dimensions_for_ratio(net);
    const double wall = s.build ? s.build->vent_wall : default_vent_wall;
    const double outer = d.vent->diameter + 2.0 * wall;
    if (inside) {
      const double smallest = std::fmin(inside->height, std::fmin(inside->width, inside->depth));
      if (outer > smallest) out.emplace_back(warning::vent_wider_than_box{outer, smallest});
    }
    if (d.vent->length > longest_vent) {
      out.emplace_back(warning::vent_too_long{d.vent->length, longest_vent});
    }
  }
  const double drive_w = s.driver.re ? s.volts * s.volts / *s.driver.re : 0.0;
  if (limits && limits->xmax_power_w && limits->xmax_power_w->value < drive_w) {
    out.emplace_back(warning::cone_passes_xmax{limits->xmax_power_w->value, drive_w,
                                               limits->peak_excursion->hz,
                                               limits->peak_excursion->value, *s.driver.xmax});
  }
  if (!d.vent || !d.vent->has_length()) return out;
  const design_vent& v = *d.vent;
  const double from = grid_frequency(range.first, range.per_octave);
  const double to = grid_frequency(range.last, range.per_octave);
  if (v.pipe_resonance_hz >= from && v.pipe_resonance_hz <= to) {
    out.emplace_back(warning::vents_resonate{v.pipe_resonance_hz});
  }
  if (limits && limits->vent_limit_power_w && limits->vent_limit_power_w->value < drive_w) {
    out.emplace_back(warning::vents_reach_speed_limit{limits->vent_limit_power_w->value, drive_w});
  }
  return out;
}

std::optional<vent_set> vents_that_work(const study& s, const design& d,
                                        const limit_figures& limits, std::span<const int> counts,
                                        std::span<const double> diameters) {
  if (!d.vent || !d.vent->has_length() || !d.fb || !d.circuit || !limits.peak_vent_speed) {
    return std::nullopt;
  }
  // The vents' flow does not depend on their area at a given tuning: the same flow through
  // other vents moves at the speed of its area.
  const double flow = limits.peak_vent_speed->value * d.vent->area;
  const double limit = d.circuit->limits.vent_speed_limit;
  const study_build build = s.build.value_or(study_build{});
  std::vector<int> all_counts(counts.begin(), counts.end());
  all_counts.push_back(d.vent->count);
  std::vector<double> all_diameters(diameters.begin(), diameters.end());
  all_diameters.push_back(d.vent->diameter);
  std::optional<vent_set> best;
  for (const int n : all_counts) {
    for (const double dm : all_diameters) {
      if (best && (n > best->count || (n == best->count && dm >= best->diameter))) continue;
      const double l = vent_length(d.vb, *d.fb, dm, n);
      if (!(l > 0.0) || !std::isfinite(l)) continue;
      if (!vent_fits(dm, l, depth_with_vents(build, d, n, dm, l))) continue;
      if (!(flow / vent_area(n, dm) <= limit)) continue;
      best = vent_set{n, dm, l};
    }
  }
  return best;
}

std::vector<design_warning> driver_warnings(const study_driver& driver) {
  std::vector<design_warning> out;
  if (!driver.sd) return out;
  // The moving mass follows from Vas, Fs and Sd alone: Mms = rho c^2 Sd^2 / ((2 pi Fs)^2 Vas).
  const small_signal figures = small_signal_of(driver);
  const double omega = 2.0 * std::numbers::pi * figures.fs;
  const double mms = air_density * speed_of_sound * speed_of_sound * *driver.sd * *driver.sd /
                     (omega * omega * figures.vas);
  const double per_area = mms / *driver.sd;
  if (!(per_area >= lightest_cone && per_area <= heaviest_cone)) {
    out.emplace_back(
        warning::implausible_moving_mass{mms, *driver.sd, lightest_cone, heaviest_cone});
  }
  return out;
}

design_build build_for(const study_build& b, const design& d) {
  double vents = 0.0;
  if (d.vent && d.vent->has_length()) {
    vents = vent_displacement(d.vent->count, d.vent->diameter, b.vent_wall, d.vent->length);
  }
  const auto volume = gross_of(b, d, vents);
  if (!volume) throw study_error{failure::gross_volume_unknown{d.number}};
  const auto inside = inside_of(b, volume->gross);
  if (!inside) throw study_error{failure::inside_cannot_hold{d.number, volume->gross}};
  const auto box = cut_list_for(*inside, b.wall);
  if (!box) {
    throw study_error{failure::wall_too_thick{
        d.number, b.wall, std::fmin(inside->height, std::fmin(inside->width, inside->depth))}};
  }
  design_build out{*volume, *box, std::nullopt, {}};
  if (d.vent && d.vent->has_length()) {
    out.fit = fit_of(b, d, inside->depth);
    if (!out.fit->fits) out.warnings.emplace_back(warning::vents_do_not_fit{});
  }
  return out;
}

}  // namespace ovantic
