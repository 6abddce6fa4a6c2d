/*
 * Turns a set of designs into the panels of one SVG picture. It settles which panels to show,
 * gives each its title, scale and reference lines, then samples every design that has the data at
 * a shared list of frequencies and passes the result to response_svg. A design keeps the same
 * index in the legends and in each panel's values, which is how its curves and legend row get the
 * same stroke.
 */
#include "response/picture.h"

#include <cmath>
#include <limits>
#include <vector>

#include "response/curve_figures.h"
#include "response/fixed_text.h"
#include "response/plot.h"
#include "response/response_error.h"

namespace ovantic {
namespace {

constexpr panel_kind limit_panels[] = {panel_kind::spl, panel_kind::excursion, panel_kind::port,
                                       panel_kind::max_spl, panel_kind::impedance};

// Guards value_of, which reads the model or the limits without checking that they exist. Level and
// delay need only the model; the other panels need the limits and their column's flag.
bool has_data(const picture_design& d, panel_kind kind) {
  if (kind == panel_kind::level || kind == panel_kind::delay) return d.model.has_value();
  if (!d.limits) return false;
  const limit_columns& c = d.limits->columns;
  switch (kind) {
    case panel_kind::spl:
      return c.spl;
    case panel_kind::excursion:
      return c.excursion;
    case panel_kind::port:
      return c.port;
    case panel_kind::max_spl:
      return c.max;
    case panel_kind::impedance:
      return c.impedance;
    default:
      return false;
  }
}

bool any_data(std::span<const picture_design> designs, panel_kind kind) {
  for (const picture_design& d : designs) {
    if (has_data(d, kind)) return true;
  }
  return false;
}

// Panels asked for are all checked before any curve is computed, and keep their order and any
// repeats.
std::vector<panel_kind> chosen_panels(std::span<const picture_design> designs,
                                      std::span<const panel_kind> asked) {
  if (!asked.empty()) {
    for (const panel_kind kind : asked) {
      if (!any_data(designs, kind)) {
        throw usage_error("--panels: no design has data for the " + std::string(panel_name(kind)) +
                          " panel");
      }
    }
    return {asked.begin(), asked.end()};
  }
  // Level and delay are added without a check for data, so the default choice never throws;
  // without a model their panels just have no curves.
  std::vector<panel_kind> panels = {panel_kind::level, panel_kind::delay};
  for (const panel_kind kind : limit_panels) {
    if (any_data(designs, kind)) panels.push_back(kind);
  }
  return panels;
}

// The panel's title, scale and lines, from the first design that has its data (the drive
// level and Xmax are the run's; a vent speed limit is the first vented group's).
plot_panel empty_panel(panel_kind kind, std::span<const picture_design> designs) {
  // The spl, excursion and port cases read through this pointer, so some design must have data for
  // them; chosen_panels sees to that. The other cases do not use it.
  const design_limits* limits = nullptr;
  for (const picture_design& d : designs) {
    if (d.limits && has_data(d, kind)) {
      limits = &*d.limits;
      break;
    }
  }
  switch (kind) {
    case panel_kind::level:
      // The -3 dB line must stay first in the list, as response_svg places the half-power marks at
      // the height of the panel's first line.
      return {"Level (dB)", plot_scale::decibels, {}, {{half_power_db(), "-3 dB"}}, true};
    case panel_kind::delay:
      return {"Group delay (ms)", plot_scale::from_zero, {}, {}, false};
    case panel_kind::spl:
      return {"SPL at " + fixed_text(limits->volts, 2) + " V (dB)", plot_scale::spread, {}, {}};
    case panel_kind::excursion: {
      plot_panel p{"Excursion (mm)", plot_scale::from_zero, {}, {}, false};
      const double xmax = limits->limits.xmax * 1000.0;
      // The axis range takes in the values of reference lines without testing them, so an Xmax
      // that is not finite must not become a line.
      if (std::isfinite(xmax)) p.lines.push_back({xmax, "Xmax " + fixed_text(xmax, 2) + " mm"});
      return p;
    }
    case panel_kind::port: {
      // The limit line also stretches the axis: with a limit of 17 m/s and curves that peak at 5,
      // the step is 5 and the axis runs from 0 to 20.
      const double limit = limits->limits.vent_speed_limit;
      return {"Vent air speed (m/s)",
              plot_scale::from_zero,
              {},
              {{limit, "limit " + fixed_text(limit, 1) + " m/s"}},
              false};
    }
    case panel_kind::max_spl:
      return {"Maximum level (dB)", plot_scale::spread, {}, {}};
    case panel_kind::impedance:
      return {"Impedance (ohm)", plot_scale::from_zero, {}, {}};
  }
  return {};
}

// Call it only where has_data is true for the same design and kind.
double value_of(panel_kind kind, const picture_design& d, double f) {
  if (kind == panel_kind::level) return evaluate(*d.model, f).level_db;
  if (kind == panel_kind::delay) return evaluate(*d.model, f).group_delay_ms;
  const limit_values v = limits_at(*d.limits, f);
  switch (kind) {
    case panel_kind::spl:
      return v.spl_db;
    case panel_kind::excursion:
      return v.excursion_mm;
    case panel_kind::port:
      return v.port_speed_m_s;
    case panel_kind::max_spl:
      return v.max_spl_db;
    default:
      return v.impedance_ohm;
  }
}

plot_panel panel_of(panel_kind kind, std::span<const picture_design> designs,
                    const std::vector<double>& fs) {
  plot_panel panel = empty_panel(kind, designs);
  for (const picture_design& d : designs) {
    std::vector<double> values;
    if (has_data(d, kind)) {
      values.reserve(fs.size());
      for (const double f : fs) values.push_back(value_of(kind, d, f));
    }
    // A design without data still adds an empty list, which draws nothing. Skipping it would shift
    // later designs: with data for the first and third only, the third would be drawn in the
    // second's stroke.
    panel.values.push_back(std::move(values));
  }
  return panel;
}

}  // namespace

std::string picture_of(std::string_view title, double from_hz, double to_hz,
                       std::span<const picture_design> designs,
                       std::span<const panel_kind> panels) {
  // response_svg works out the same list from the same range and pairs values with it by index, so
  // the samples must come from plot_frequencies. The spacing is logarithmic: from 10 to 1000 Hz
  // there are 1689 samples, the middle one at 100 Hz. Both ends must be above zero.
  const std::vector<double> fs = plot_frequencies(from_hz, to_hz);
  std::vector<plot_design> legends;
  for (const picture_design& d : designs) legends.push_back({d.legend, d.minus_3db_hz});
  std::vector<plot_panel> drawn;
  for (const panel_kind kind : chosen_panels(designs, panels)) {
    drawn.push_back(panel_of(kind, designs, fs));
  }
  return response_svg(title, from_hz, to_hz, legends, drawn);
}

}  // namespace ovantic
