/*
 * Turns a set of designs into the curves, reference lines and title of one SVG picture. It first
 * settles which panels to draw, either those asked for or the ones some design has data for, then
 * gives each panel its title, scale and lines. Next it evaluates each design that has a model over
 * one shared list of frequencies and deals the results out to the panels. A design's position in
 * the input is its index in the legends and in each panel's curve lists, so a design without data
 * keeps an empty place instead of being dropped. The drawing itself is left to response_svg.
 */
#include "response/output/picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "acoustics/units.h"
#include "engine/curve_figures.h"
#include "engine/evaluate.h"
#include "response/common/response_error.h"
#include "response/output/fixed_text.h"
#include "response/output/plot.h"

namespace ovantic {
namespace {

// The order here is the order in which these panels are drawn when the caller asks for none by
// name.
constexpr panel_kind limit_panels[] = {panel_kind::spl, panel_kind::excursion, panel_kind::port,
                                       panel_kind::max_spl, panel_kind::impedance};

// Level and delay need only the model, and the EQ needs the model and a chain. The other kinds
// need a circuit whose column flag is set, so a closed box with its port column off has no port
// data. The design pointer is followed unchecked and must not be null.
bool has_data(const picture_design& p, panel_kind kind) {
  if (kind == panel_kind::level || kind == panel_kind::delay) return p.d->model.has_value();
  if (kind == panel_kind::eq) return p.d->model && p.d->eq;
  if (!p.d->circuit) return false;
  const limit_columns& c = p.d->circuit->columns;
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

// Panels asked for come back exactly as given, in their order, once each is known to have data in
// at least one design; the first without any throws. With none asked for, level and delay are
// included even if no design has a model, and the rest only where some design can fill them.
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
  std::vector<panel_kind> panels = {panel_kind::level, panel_kind::delay};
  if (any_data(designs, panel_kind::eq)) panels.push_back(panel_kind::eq);
  for (const panel_kind kind : limit_panels) {
    if (any_data(designs, kind)) panels.push_back(kind);
  }
  return panels;
}

// The panel's title, scale and lines, from the first design that has its data (the drive
// level and Xmax are the run's; a vent speed limit is the first vented group's).
plot_panel empty_panel(panel_kind kind, std::span<const picture_design> designs,
                       std::string_view drive) {
  // Stays null when no design has a circuit with data for this kind. Only the excursion and port
  // cases follow it, and chosen_panels lets those kinds through only when has_data found such a
  // circuit.
  const design_circuit* limits = nullptr;
  for (const picture_design& p : designs) {
    // The circuit is tested on its own because has_data is also true for level, delay and EQ on a
    // design that has none.
    if (p.d->circuit && has_data(p, kind)) {
      limits = &*p.d->circuit;
      break;
    }
  }
  switch (kind) {
    case panel_kind::level:
      return {
          "Level without Le (dB)", plot_scale::decibels, {}, {{half_power_db(), "-3 dB"}}, true};
    case panel_kind::delay:
      return {"Group delay (ms)", plot_scale::from_zero, {}, {}, false};
    case panel_kind::eq: {
      plot_panel p{"EQ (dB; at right, power)", plot_scale::spread, {}, {}, false};
      p.power_axis = true;
      return p;
    }
    case panel_kind::spl:
      return {"SPL at " + std::string(drive) + " (dB)", plot_scale::spread, {}, {}};
    case panel_kind::excursion: {
      plot_panel p{"Excursion (mm)", plot_scale::from_zero, {}, {}, false};
      // The limit is held in metres and the panel is in millimetres: 0.005 m gives a line at 5
      // labelled "Xmax 5.00 mm". An Xmax that is not finite gets no line.
      const double xmax = from_si(limits->limits.xmax, unit::millimetre);
      if (std::isfinite(xmax)) p.lines.push_back({xmax, "Xmax " + fixed_text(xmax, 2) + " mm"});
      return p;
    }
    case panel_kind::port: {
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

// Each value must be in the unit its panel's title names, hence the excursion's change from metres
// to millimetres, the same as for the Xmax line.
double value_of(panel_kind kind, const design_point& p) {
  switch (kind) {
    case panel_kind::level:
      return p.response.level_db;
    case panel_kind::delay:
      return p.response.group_delay_ms;
    case panel_kind::eq:
      return p.eq.eq_db;
    case panel_kind::spl:
      return p.circuit.spl_db;
    case panel_kind::excursion:
      return from_si(p.circuit.excursion, unit::millimetre);
    case panel_kind::port:
      return p.circuit.vent_speed;
    case panel_kind::max_spl:
      return p.circuit.max_spl_db;
    case panel_kind::impedance:
      return p.circuit.impedance_ohm;
  }
  return 0.0;
}

// Whether the panel shows design `d`'s curve through its chain as well.
bool has_through_eq(panel_kind kind, const design& d) {
  switch (kind) {
    case panel_kind::level:
    case panel_kind::spl:
    case panel_kind::excursion:
    case panel_kind::port:
      return true;
    case panel_kind::max_spl:
      // Reads the chain unchecked, so the caller must first know that the design has one.
      return d.eq->flat.has_value();
    default:
      return false;
  }
}

// The panel's value through the chain.
double through_eq(panel_kind kind, const design_point& p) {
  switch (kind) {
    case panel_kind::level:
      // Gains in decibels add: a level of -3 dB through a 6 dB boost is drawn at 3 dB.
      return p.response.level_db + p.eq.eq_db;
    case panel_kind::spl:
      return p.eq.spl_eq_db;
    case panel_kind::excursion:
      return from_si(p.eq.excursion_eq, unit::millimetre);
    case panel_kind::port:
      return p.eq.vent_speed_eq;
    case panel_kind::max_spl:
      return p.eq.flat_max_spl_db;
    default:
      return no_value;
  }
}

// The panels with every design's curves: each design evaluated once at each frequency for
// all of them. The maximum level's panel marks where the limit that sets it changes.
std::vector<plot_panel> panels_of(std::span<const panel_kind> kinds,
                                  std::span<const picture_design> designs,
                                  const std::vector<double>& fs, std::string_view drive) {
  std::vector<plot_panel> panels;
  for (const panel_kind kind : kinds) {
    panels.push_back(empty_panel(kind, designs, drive));
    // One list for each design, even those that stay empty, so that index i means the same design
    // here and in the legends.
    panels.back().values.resize(designs.size());
    if (kind == panel_kind::max_spl) panels.back().changes.resize(designs.size());
  }
  for (std::size_t i = 0; i < designs.size(); ++i) {
    if (!designs[i].d->model) continue;
    std::vector<std::size_t> drawn;
    std::optional<std::size_t> limits_panel;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (!has_data(designs[i], kinds[k])) continue;
      drawn.push_back(k);
      panels[k].values[i].reserve(fs.size());
      if (kinds[k] == panel_kind::max_spl) limits_panel = k;
    }
    if (drawn.empty()) continue;
    const bool chain = designs[i].d->eq.has_value();
    std::vector<std::size_t> through;  // the panels with a curve through the chain
    for (const std::size_t k : drawn) {
      if (!chain || !has_through_eq(kinds[k], *designs[i].d)) continue;
      through.push_back(k);
      // Sized only once a design with a chain needs it, so the list stays empty in a panel without
      // such curves. Repeating this for a later design keeps the size and the curves already
      // there.
      panels[k].through_eq.resize(designs.size());
      if (kinds[k] == panel_kind::max_spl) panels[k].flat_without_eq.resize(designs.size());
    }
    // Empty before the first frequency, so it differs from whatever limit comes first and the
    // starting limit is labelled too.
    std::optional<limit_kind> last;
    for (std::size_t j = 0; j < fs.size(); ++j) {
      const design_point p = evaluate(*designs[i].d, fs[j]);
      for (const std::size_t k : drawn) panels[k].values[i].push_back(value_of(kinds[k], p));
      for (const std::size_t k : through) {
        panels[k].through_eq[i].push_back(through_eq(kinds[k], p));
        if (kinds[k] == panel_kind::max_spl) {
          panels[k].flat_without_eq[i].push_back(p.eq.plain_flat_max_spl_db);
        }
      }
      // The mark goes at the geometric mean of the two frequencies, which is halfway between them
      // on a logarithmic axis: between 100 and 121 Hz it is at 110 Hz. The first frequency has
      // none before it, so its mark is at the start of the range.
      if (limits_panel && last != p.circuit.limit) {
        // The change lies between the two frequencies that show it.
        const double at = j == 0 ? fs[0] : std::sqrt(fs[j - 1] * fs[j]);
        panels[*limits_panel].changes[i].push_back({at, std::string(limit_name(p.circuit.limit))});
        last = p.circuit.limit;
      }
    }
  }
  return panels;
}

}  // namespace

std::string picture_of(std::string_view title, std::string_view drive, double from_hz, double to_hz,
                       std::span<const picture_design> designs,
                       std::span<const panel_kind> panels) {
  // These frequencies are not handed to response_svg, which gets the range and the values alone; a
  // value's place in its list is what ties it to its frequency.
  const std::vector<double> fs = plot_frequencies(from_hz, to_hz);
  std::vector<plot_design> legends;
  for (const picture_design& d : designs) legends.push_back({d.legend, d.minus_3db_hz});
  // A panel asked for without data throws here, before any design is evaluated.
  const std::vector<panel_kind> kinds = chosen_panels(designs, panels);
  // Every limit panel is of the drive: where the SPL panel, which names it, is not drawn,
  // the title does.
  std::string full_title(title);
  // Any kind but level and delay counts, the EQ panel included. With the maximum level alone, the
  // title "closed" and the drive "2.83 V" give "closed, at 2.83 V".
  const bool limits = std::any_of(kinds.begin(), kinds.end(), [](panel_kind k) {
    return k != panel_kind::level && k != panel_kind::delay;
  });
  if (limits && std::find(kinds.begin(), kinds.end(), panel_kind::spl) == kinds.end()) {
    full_title += ", at " + std::string(drive);
  }
  return response_svg(full_title, from_hz, to_hz, legends, panels_of(kinds, designs, fs, drive));
}

}  // namespace ovantic
