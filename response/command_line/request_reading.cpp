/*
 * Builds a response_request from the option texts of a parsed command line. request_of settles the
 * unit system first, because the driver, the vents and the designs read bare numbers by it. It
 * then reads the driver, turns the subcommands into study groups in their order, and hands the
 * same request to read_drive, read_output and read_build to fill in. The driver has to be stored
 * before read_drive runs, since a drive given as power becomes volts through its Re. A reading
 * that fails throws out of request_of, so a half-filled request does not reach the caller.
 */
#include "response/command_line/request_reading.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "response/command_line/driver_request.h"
#include "response/command_line/eq_reading.h"
#include "response/command_line/option_values.h"
#include "response/command_line/options.h"
#include "response/command_line/quantities.h"
#include "response/command_line/run_options.h"
#include "response/common/response_error.h"
#include "response/common/units.h"
#include "shell/arithmetic.h"

namespace ovantic {
namespace {

// An --alignment item: a name or "all".
design_request alignment_of(std::string_view item) {
  // "all" gives a single request that stands for the whole set; it is not expanded into one
  // request per alignment here.
  if (item == "all") return {design_by::every_alignment};
  if (const auto a = alignment_named(item)) return {design_by::alignment, 0.0f, *a};
  throw usage_error("--alignment: " + ovantic::quoted(item) +
                    " is not an alignment: b4, qb3, sbb4, c4, lr4, bl4, cd4 or all");
}

// A --qtc item: a number, or the name of a classical closed box's Qtc.
float qtc_of(std::string_view item) {
  // Names match exactly, in lower case. A text that matches none goes on to parse_quantity, so a
  // misspelt name is handled there as a number.
  static constexpr std::pair<std::string_view, float> named[] = {
      {"lr2", 0.5f}, {"bessel", 0.577f}, {"butterworth", 0.707f}, {"chebyshev", 1.0f}};
  for (const auto& [name, qtc] : named) {
    if (item == name) return qtc;
  }
  return parse_quantity("--qtc", item);
}

// Flattens the options into one list, by occurrence and then by item, so the order typed is the
// order of the result: --qtc with lr2 and bessel, then --alignment with b4, gives Qtc 0.5, Qtc
// 0.577 and the b4 alignment.
std::vector<design_request> designs_of(const typed_options& o, unit_system system) {
  std::vector<design_request> designs;
  for (const auto& [option, text] : o.designs) {
    for (const std::string_view item : split_list(option, text)) {
      if (option == "--alignment") {
        designs.push_back(alignment_of(item));
      } else if (option == "--qtc") {
        designs.push_back({design_by::qtc, qtc_of(item)});
      } else {
        // The option's name has to be in the option table, whose entry gives the default unit for
        // its text.
        const float value = store(parse_measure(option, item, find_any_option(option)->default_unit,
                                                unit_rule::optional, system));
        // Whatever is not --vb by this point is taken as F3, so a further design option needs a
        // branch of its own above.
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
  // Power is volts squared over Re, so 8 W into 8 ohms is the square root of 64, 8 V.
  return std::sqrt(*power * *driver.re);
}

// Options left out keep the values that study_vents starts with.
study_vents vent_of(const typed_options& o, unit_system system) {
  study_vents v;
  // Runs before the count and the limit are read, so a missing diameter is reported ahead of a bad
  // number in either of them.
  if (o.one("--vent-diameter") == nullptr) {
    for (const char* option : {"--vents", "--port-speed-limit"}) {
      if (o.one(option) != nullptr) {
        throw usage_error(std::string(option) + " needs --vent-diameter, the vents' diameter");
      }
    }
  }
  // Held in inches whatever unit was typed; a bare number is read by `system`.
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

// Keeps the panels in the order typed. read_output takes a non-empty result as the sign that
// --panels was used.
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
    // Compares the kinds found rather than the texts, so a kind enters the list once.
    if (std::find(panels.begin(), panels.end(), found->second) != panels.end()) {
      throw usage_error("--panels: " + ovantic::quoted(item) + " is given twice");
    }
    panels.push_back(found->second);
  }
  return panels;
}

// Presence decides, not the value: --vents 1 counts even if that equals the default. The vent
// options are looked up group by group, the drive options over the whole command line.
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
  // Anything but "closed" becomes vented, so the subcommand's name must have been checked before
  // this call.
  g.kind = subcommand == "closed" ? box_kind::closed : box_kind::vented;
  g.designs = designs_of(o, system);
  g.filled = o.flag("--filled");
  // Fb stays empty when it is not given, while the leakage Q falls back to its default at once.
  g.fb = optional_quantity(o, "--fb");
  g.ql = optional_quantity(o, "--ql").value_or(default_leakage_q);
  g.vents = vent_of(o, system);
  // Taken from `values` as a whole, because one() would return just the first text of a list. The
  // kind must be set by now, as it picks the place the stages are read for.
  if (const auto eq = o.values.find("--eq"); eq != o.values.end()) {
    g.eq =
        eq_stages_of(eq->second, g.kind == box_kind::closed ? eq_place::closed : eq_place::vented);
  }
  return g;
}

}  // namespace

namespace {

// The drive, the passband's and the chains' options of the whole run.
void read_drive(const typed_run& o, response_request& r) {
  study& s = r.asked;
  s.volts = volts_of(o, s.driver);
  // The power is kept beside the volts made from it, and stays empty when the drive was not given
  // as a power.
  r.drive_power = optional_measure(o, "--power");
  if (const auto top = optional_measure(o, "--band-top")) s.band_top = *top;
  s.amp_w = optional_measure(o, "--amp");
  if (const std::string* target = o.one("--target-spl")) {
    s.target_spl = parse_measure("--target-spl", *target, unit::none);
    // Beyond any sound that air carries, and beyond the figures' reach.
    if (*s.target_spl > 200.0) {
      throw usage_error("--target-spl: " + quoted(*target) + " is above 200 dB");
    }
  }
  if (const auto rate = optional_measure(o, "--sample-rate")) s.sample_rate = *rate;
}

// The table's range and how the output is written: its format, the picture and its panels.
void read_output(const typed_run& o, response_request& r) {
  study& s = r.asked;
  if (const auto from = optional_quantity(o, "--from")) s.range.from = *from;
  if (const auto to = optional_quantity(o, "--to")) s.range.to = *to;
  if (const std::string* ppo = o.one("--points-per-octave")) {
    s.range.points_per_octave = parse_points_per_octave(*ppo);
  }
  r.format = format_of(o);
  if (const std::string* svg = o.one("--svg")) r.svg_path = *svg;
  r.panels = panels_of(o);
  // The path must have been read by now; an empty one means that --svg was not given.
  if (!r.panels.empty() && r.svg_path.empty()) {
    throw usage_error("--panels needs --svg: the panels are the picture's");
  }
  check_picture_path(o, r.svg_path);
  // Tests presence, so --format text is refused here too, although text is the default.
  if (r.svg_path == "-" && o.one("--format") != nullptr) {
    throw usage_error("--svg - writes the picture alone: --format has no table to shape");
  }
}

// The build, and the shape of the inside as given, for the messages that name it.
void read_build(const typed_run& o, std::optional<double> displacement, response_request& r) {
  // Goes first because build_of refuses one or three sides, and sides together with --ratio. After
  // it there are either no sides or two, so shape_given comes from one source at most.
  r.asked.build = build_of(o, displacement);
  r.wall_given = o.one("--wall") != nullptr;
  if (const std::string* ratio = o.one("--ratio")) r.shape_given = "--ratio " + quoted(*ratio);
  std::vector<std::string> sides;
  // The sides are named in this fixed order, whatever order they were typed in.
  for (const char* option : {"--height", "--width", "--depth"}) {
    if (const std::string* text = o.one(option)) {
      std::string side = option;
      side += ' ';
      side += quoted(*text);
      sides.push_back(std::move(side));
    }
  }
  if (sides.size() == 2) r.shape_given = sides[0] + " and " + sides[1];
}

}  // namespace

response_request request_of(const typed_run& o) {
  response_request r;
  const unit_system units = system_of(o);
  // The lookup covers the whole command line, so a driver option counts before the subcommands or
  // after one. At least one group must exist for front().
  const driver_reading driver = read_driver(
      o.groups.front().first, [&](std::string_view option) { return o.one(option); }, units);
  study& s = r.asked;
  s.driver = driver.driver;
  r.driver_name = driver.name;
  r.bare = driver.bare;
  // Adds to the driver's bare numbers, so r.bare has to be copied from the driver before this
  // loop. The unit stored is the one the bare diameter was read in.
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
  read_drive(o, r);
  r.limits_asked = driver.any_extra || any_limit_option(o);
  read_output(o, r);
  read_build(o, driver.displacement, r);
  r.shown = length_units(o, units);
  return r;
}

}  // namespace ovantic
