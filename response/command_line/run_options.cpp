/*
 * Reads the settings that apply to a whole run from texts looked up through typed_run, where the
 * run's own part is searched before the subcommands. Units and format fall back to a default when
 * absent and throw on an unknown word. build_of converts the lengths of the box to SI, checks that
 * its shape is given in one way, and returns nothing when no build was asked for. length_units
 * goes back to the texts as typed, because the unit is no longer known once a length has been read
 * as a number.
 */
#include "response/command_line/run_options.h"

#include <string_view>
#include <vector>

#include "disk/atomic_file.h"
#include "response/common/quoting.h"
#include "response/common/response_error.h"

namespace ovantic {
namespace {

// "1.59:1:1.26": three parts above zero.
box_ratio read_ratio(const std::string& text) {
  // For "1.59:1:1.26" the colons are at 4 and 6, so the parts start at 0, 5 and 7 and end at 4, 6
  // and 11, the text's size.
  double parts[3] = {};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = i < 2 ? text.find(':', start) : text.size();
    // The first test catches too few parts; the second catches a fourth one, which would otherwise
    // be swallowed by the last part.
    if (colon == std::string::npos || (i == 2 && text.find(':', start) != std::string::npos)) {
      throw usage_error("--ratio: " + ovantic::quoted(text) +
                        " is not three parts, height:width:depth, such as 1.59:1:1.26");
    }
    const std::string_view part = std::string_view(text).substr(start, colon - start);
    // The error is replaced by one that shows the whole ratio as well as the part that failed.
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

}  // namespace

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

// A value where zero means none, in the option's default unit: a percentage of bracing, a
// vent's wall.
std::optional<double> zero_or_more(const typed_run& o, const char* option) {
  // An empty result means not given, which differs from a given 0: a --vent-wall of 0 replaces the
  // build's own value.
  const std::string* text = o.one(option);
  if (text == nullptr) return std::nullopt;
  return parse_measure_or_zero(option, *text, find_any_option(option)->default_unit);
}

// The unit of the first length of the build given, and whether one was given in inches.
display_units length_units(const typed_run& o, unit_system system) {
  display_units shown;
  shown.system = system;
  // The run's part comes first and the groups follow, so "first" is meant in this order.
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
    // A name in the order lists was typed, and the options let through here take a value, so one()
    // is expected to find a text.
    const unit u =
        written_unit_of(option, *o.one(option), find_any_option(option)->default_unit, system);
    // The first length sets the unit, while inches anywhere set the flag: a wall in millimetres
    // followed by a height in inches gives millimetres with inches_too true.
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
  // A new build option must be listed here too; given alone, it would otherwise be read and then
  // dropped by the empty return at the end.
  for (const char* option : {"--driver-displacement", "--vent-wall", "--bracing", "--ratio",
                             "--height", "--width", "--depth", "--wall"}) {
    if (o.one(option) != nullptr) asked = true;
  }
  // zero_or_more returns the option's default unit, so the unit converted from here must agree
  // with the option table.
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
  // No side and two sides are both accepted; two leave the third to the volume.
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
  // Without --wall the thickness that study_build starts with stays.
  if (const auto wall = length("--wall")) b.wall = *wall;
  if (!asked) return std::nullopt;
  return b;
}

void check_picture_path(const typed_run& o, const std::string& svg_path) {
  const std::string* driver_path = o.one("--driver");
  // An empty path means no picture and "-" names no file, so there is nothing to compare. The
  // caller must have read --svg into svg_path first.
  if (driver_path == nullptr || svg_path == "-" || svg_path.empty()) return;
  if (same_file(svg_path, *driver_path)) {
    throw usage_error("--svg " + quoted_path(svg_path) + " is the driver file " +
                      quoted_path(*driver_path) +
                      ", which the picture would overwrite; give another path");
  }
}

}  // namespace ovantic
