#include "response/command_line/request_reading.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "disk/atomic_file.h"
#include "response/command_line/driver_request.h"
#include "response/command_line/option_values.h"
#include "response/command_line/options.h"
#include "response/command_line/quantities.h"
#include "response/common/response_error.h"
#include "response/common/units.h"
#include "shell/arithmetic.h"

namespace ovantic {
namespace {

// The run's option texts and a group's read alike.
template <typename options>
std::optional<float> optional_quantity(const options& o, const char* option) {
  const std::string* text = o.one(option);
  if (text == nullptr) return std::nullopt;
  return parse_quantity(option, *text);
}

template <typename options>
std::optional<double> optional_measure(const options& o, const char* option) {
  const std::string* text = o.one(option);
  if (text == nullptr) return std::nullopt;
  return parse_measure(option, *text, find_any_option(option)->default_unit);
}

// The units of bare numbers and of the figures shown first.
unit_system system_of(const typed_run& o) {
  const std::string* text = o.one("--units");
  if (text == nullptr || *text == "conversation") return unit_system::conversation;
  if (*text == "metric") return unit_system::metric;
  throw usage_error("--units: " + ovantic::quoted(*text) +
                    " is not a system of units: conversation or metric");
}

output_format format_of(const typed_run& o) {
  const std::string* text = o.one("--format");
  if (text == nullptr || *text == "text") return output_format::text;
  if (*text == "csv") return output_format::csv;
  if (*text == "json") return output_format::json;
  throw usage_error("--format: " + ovantic::quoted(*text) + " is not a format: text, csv or json");
}

// An --alignment item: a name or "all".
design_request alignment_of(std::string_view item) {
  if (item == "all") return {design_by::every_alignment};
  if (const auto a = alignment_named(item)) return {design_by::alignment, 0.0f, *a};
  throw usage_error("--alignment: " + ovantic::quoted(item) +
                    " is not an alignment: b4, qb3, sbb4, c4, lr4, bl4, cd4 or all");
}

// A --qtc item: a number, or the name of a classical closed box's Qtc.
float qtc_of(std::string_view item) {
  static constexpr std::pair<std::string_view, float> named[] = {
      {"lr2", 0.5f}, {"bessel", 0.577f}, {"butterworth", 0.707f}, {"chebyshev", 1.0f}};
  for (const auto& [name, qtc] : named) {
    if (item == name) return qtc;
  }
  return parse_quantity("--qtc", item);
}

std::vector<design_request> designs_of(const typed_options& o, unit_system system) {
  std::vector<design_request> designs;
  for (const auto& [option, text] : o.designs) {
    for (const std::string_view item : split_list(option, text)) {
      if (option == "--alignment") {
        designs.push_back(alignment_of(item));
      } else if (option == "--qtc") {
        designs.push_back({design_by::qtc, qtc_of(item)});
      } else {
        const float value = store(parse_measure(option, item, find_any_option(option)->default_unit,
                                                unit_rule::optional, system));
        designs.push_back({option == "--vb" ? design_by::volume : design_by::f3, value});
      }
    }
  }
  return designs;
}

// The drive level in volts rms: given, or from a power into Re, or the default.
double volts_of(const typed_run& o, const study_driver& driver) {
  const auto volts = optional_measure(o, "--drive");
  const auto power = optional_measure(o, "--power");
  if (volts && power) throw usage_error("give the drive level once: --drive or --power, not both");
  if (!power) return volts.value_or(default_drive_volts);
  if (!driver.re) throw usage_error("--power needs --re, the resistance the power goes into");
  return std::sqrt(*power * *driver.re);
}

study_vents vent_of(const typed_options& o, unit_system system) {
  study_vents v;
  if (o.one("--vent-diameter") == nullptr) {
    for (const char* option : {"--vents", "--port-speed-limit"}) {
      if (o.one(option) != nullptr) {
        throw usage_error(std::string(option) + " needs --vent-diameter, the vents' diameter");
      }
    }
  }
  if (const std::string* d = o.one("--vent-diameter")) {
    v.diameter_in =
        store(parse_measure("--vent-diameter", *d, unit::inch, unit_rule::optional, system));
  }
  if (const std::string* n = o.one("--vents")) {
    v.count = parse_count("--vents", *n, 1, max_vent_count);
  }
  if (const auto limit = optional_measure(o, "--port-speed-limit")) v.speed_limit = *limit;
  return v;
}

std::vector<panel_kind> panels_of(const typed_run& o) {
  std::vector<panel_kind> panels;
  const std::string* text = o.one("--panels");
  if (text == nullptr) return panels;
  for (const std::string_view item : split_list("--panels", *text)) {
    const auto found = std::find_if(std::begin(panel_names), std::end(panel_names),
                                    [&](const auto& n) { return n.first == item; });
    if (found == std::end(panel_names)) {
      throw usage_error("--panels: " + ovantic::quoted(item) +
                        " is not a panel: level, delay, spl, excursion, port, max-spl or "
                        "impedance");
    }
    if (std::find(panels.begin(), panels.end(), found->second) != panels.end()) {
      throw usage_error("--panels: " + ovantic::quoted(item) + " is given twice");
    }
    panels.push_back(found->second);
  }
  return panels;
}

bool any_limit_option(const typed_run& o) {
  for (const char* option : {"--drive", "--power"}) {
    if (o.one(option) != nullptr) return true;
  }
  for (const auto& group : o.groups) {
    for (const char* option : {"--vent-diameter", "--vents", "--port-speed-limit"}) {
      if (group.second.one(option) != nullptr) return true;
    }
  }
  return false;
}

study_group group_of(std::string_view subcommand, const typed_options& o, unit_system system) {
  study_group g;
  g.kind = subcommand == "closed" ? box_kind::closed : box_kind::vented;
  g.designs = designs_of(o, system);
  g.filled = o.flag("--filled");
  g.fb = optional_quantity(o, "--fb");
  g.ql = optional_quantity(o, "--ql").value_or(default_leakage_q);
  g.vents = vent_of(o, system);
  return g;
}

// A value where zero means none, in the option's default unit: a percentage of bracing, a
// vent's wall.
std::optional<double> zero_or_more(const typed_run& o, const char* option) {
  const std::string* text = o.one(option);
  if (text == nullptr) return std::nullopt;
  return parse_measure_or_zero(option, *text, find_any_option(option)->default_unit);
}

// "1.59:1:1.26": three parts above zero.
box_ratio read_ratio(const std::string& text) {
  double parts[3] = {};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = i < 2 ? text.find(':', start) : text.size();
    if (colon == std::string::npos || (i == 2 && text.find(':', start) != std::string::npos)) {
      throw usage_error("--ratio: " + ovantic::quoted(text) +
                        " is not three parts, height:width:depth, such as 1.59:1:1.26");
    }
    const std::string_view part = std::string_view(text).substr(start, colon - start);
    try {
      parts[i] = parse_measure("--ratio", part, unit::none);
    } catch (const response_error&) {
      throw usage_error("--ratio: " + ovantic::quoted(text) + " has a part, " +
                        ovantic::quoted(part) + ", that is not a number above zero");
    }
    start = colon + 1;
  }
  return {parts[0], parts[1], parts[2]};
}

// The unit of the first length of the build given, and whether one was given in inches.
display_units length_units(const typed_run& o, unit_system system) {
  display_units shown;
  shown.system = system;
  std::vector<std::string> order = o.run.order;
  for (const auto& group : o.groups) {
    order.insert(order.end(), group.second.order.begin(), group.second.order.end());
  }
  bool first = true;
  for (const std::string& option : order) {
    if (option != "--wall" && option != "--height" && option != "--width" && option != "--depth" &&
        option != "--vent-wall") {
      continue;
    }
    const unit u =
        written_unit_of(option, *o.one(option), find_any_option(option)->default_unit, system);
    if (first) shown.length = u;
    first = false;
    if (u == unit::inch) shown.inches_too = true;
  }
  return shown;
}

// The build, where some option of it is given or the driver file's displacement.
std::optional<study_build> build_of(const typed_run& o, const std::optional<double>& displacement) {
  study_build b;
  b.displacement = displacement;
  bool asked = displacement.has_value();
  for (const char* option : {"--driver-displacement", "--vent-wall", "--bracing", "--ratio",
                             "--height", "--width", "--depth", "--wall"}) {
    if (o.one(option) != nullptr) asked = true;
  }
  if (const auto wall = zero_or_more(o, "--vent-wall"))
    b.vent_wall = to_si(*wall, unit::millimetre);
  b.bracing_percent = zero_or_more(o, "--bracing").value_or(0.0);
  if (const std::string* ratio = o.one("--ratio")) b.ratio = read_ratio(*ratio);
  const auto length = [&](const char* option) -> std::optional<double> {
    const auto value = optional_measure(o, option);
    if (!value) return std::nullopt;
    return to_si(*value, unit::millimetre);
  };
  b.height = length("--height");
  b.width = length("--width");
  b.depth = length("--depth");
  const int given = (b.height ? 1 : 0) + (b.width ? 1 : 0) + (b.depth ? 1 : 0);
  if (given == 1 || given == 3) {
    throw usage_error(
        "give two of --height, --width and --depth, and the third follows from "
        "the volume; not " +
        std::to_string(given));
  }
  if (given == 2 && o.one("--ratio") != nullptr) {
    throw usage_error("give --ratio or two of --height, --width and --depth, not both");
  }
  if (const auto wall = length("--wall")) b.wall = *wall;
  if (!asked) return std::nullopt;
  return b;
}

}  // namespace

response_request request_of(const typed_run& o) {
  response_request r;
  const unit_system units = system_of(o);
  const driver_reading driver = read_driver(
      o.groups.front().first, [&](std::string_view option) { return o.one(option); }, units);
  study& s = r.asked;
  s.driver = driver.driver;
  r.driver_name = driver.name;
  r.bare = driver.bare;
  for (const auto& [subcommand, options] : o.groups) {
    const std::string* diameter = options.one("--vent-diameter");
    if (diameter != nullptr && is_bare_number(*diameter)) {
      r.bare.push_back({"--vent-diameter", false, *diameter, in_system(unit::inch, units)});
    }
  }
  r.notes = driver.notes;
  for (const auto& [subcommand, options] : o.groups) {
    s.groups.push_back(group_of(subcommand, options, units));
  }
  s.volts = volts_of(o, s.driver);
  r.drive_power = optional_measure(o, "--power");
  r.limits_asked = driver.any_extra || any_limit_option(o);
  if (const auto from = optional_quantity(o, "--from")) s.range.from = *from;
  if (const auto to = optional_quantity(o, "--to")) s.range.to = *to;
  if (const std::string* ppo = o.one("--points-per-octave")) {
    s.range.points_per_octave = parse_points_per_octave(*ppo);
  }
  r.format = format_of(o);
  if (const std::string* svg = o.one("--svg")) r.svg_path = *svg;
  r.panels = panels_of(o);
  if (!r.panels.empty() && r.svg_path.empty()) {
    throw usage_error("--panels needs --svg: the panels are the picture's");
  }
  // The picture in place of the driver file it was made from would lose the file.
  if (const std::string* driver_path = o.one("--driver");
      driver_path != nullptr && r.svg_path != "-" && !r.svg_path.empty() &&
      same_file(r.svg_path, *driver_path)) {
    throw usage_error("--svg " + quoted_path(r.svg_path) + " is the driver file " +
                      quoted_path(*driver_path) +
                      ", which the picture would overwrite; give another path");
  }
  if (r.svg_path == "-" && o.one("--format") != nullptr) {
    throw usage_error("--svg - writes the picture alone: --format has no table to shape");
  }
  s.build = build_of(o, driver.displacement);
  r.wall_given = o.one("--wall") != nullptr;
  if (const std::string* ratio = o.one("--ratio")) r.shape_given = "--ratio " + quoted(*ratio);
  std::vector<std::string> sides;
  for (const char* option : {"--height", "--width", "--depth"}) {
    if (const std::string* text = o.one(option)) {
      std::string side = option;
      side += ' ';
      side += quoted(*text);
      sides.push_back(std::move(side));
    }
  }
  if (sides.size() == 2) r.shape_given = sides[0] + " and " + sides[1];
  r.shown = length_units(o, units);
  return r;
}

}  // namespace ovantic
