#include "response/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "response/argument_scan.h"
#include "response/driver_request.h"
#include "response/option_values.h"
#include "response/options.h"
#include "response/response_error.h"
#include "response/units.h"
#include "shell/arithmetic.h"

namespace ovantic {
namespace {

constexpr const char* output_notes =
    "Standard output: each design's figures as '# ' lines, the figures read off each curve,\n"
    "then a CSV header and one row per frequency: frequency_hz (3 decimals), then for each\n"
    "design level_db_N (dB, 3 decimals), phase_deg_N (degrees, continuous, 2 decimals) and\n"
    "group_delay_ms_N (milliseconds, 3 decimals). The frequencies are 1000*2^(k/N) Hz,\n"
    "N = --points-per-octave. Volumes are in cubic feet, frequencies in hertz.\n"
    "Exit status: 0 done, 1 a design's calculation failed or output could not be written,\n"
    "2 a usage error.";

// The values of the options as typed, each occurrence as one text, and the order in which
// the design options came.
struct typed_options {
  std::map<std::string, std::vector<std::string>, std::less<>> values;
  std::map<std::string, bool, std::less<>> flags;
  // The design options' occurrences in command-line order: the option and its text.
  std::vector<std::pair<std::string, std::string>> designs;

  const std::string* one(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() || found->second.empty() ? nullptr : &found->second.front();
  }
};

CLI::App* add_subcommand(CLI::App& app, const char* name, const char* description,
                         typed_options& o) {
  CLI::App* sub = app.add_subcommand(name, description);
  for (const option_spec& spec : companion_options()) {
    if (!takes(spec, name)) continue;
    const std::string option_name(spec.name);
    if (spec.arity == option_arity::flag) {
      sub->add_flag(option_name, o.flags[option_name], std::string(spec.help));
      continue;
    }
    sub->add_option(option_name, o.values[option_name], std::string(spec.help))
        ->allow_extra_args(false)
        ->type_name(std::string(spec.value));
  }
  sub->footer(output_notes);
  return sub;
}

bool is_design_option(std::string_view name) {
  return name == "--qtc" || name == "--vb" || name == "--f3" || name == "--alignment";
}

// The design options' occurrences, in the order the parser met them.
void note_design_order(const CLI::App& sub, typed_options& o) {
  std::map<std::string, std::size_t> taken;
  for (const CLI::Option* option : sub.parse_order()) {
    const std::string name = "--" + option->get_lnames().front();
    if (!is_design_option(name)) continue;
    const std::size_t k = taken[name]++;
    o.designs.emplace_back(name, o.values[name].at(k));
  }
}

std::optional<float> optional_quantity(const typed_options& o, const char* option) {
  const std::string* text = o.one(option);
  if (text == nullptr) return std::nullopt;
  return parse_quantity(option, *text);
}

std::optional<double> optional_measure(const typed_options& o, const char* option) {
  const std::string* text = o.one(option);
  if (text == nullptr) return std::nullopt;
  return parse_measure(option, *text, find_any_option(option)->default_unit);
}

output_format format_of(const typed_options& o) {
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

std::vector<design_request> designs_of(const typed_options& o) {
  std::vector<design_request> designs;
  for (const auto& [option, text] : o.designs) {
    for (const std::string_view item : split_list(option, text)) {
      if (option == "--alignment") {
        designs.push_back(alignment_of(item));
      } else if (option == "--qtc") {
        designs.push_back({design_by::qtc, qtc_of(item)});
      } else {
        const float value =
            store(parse_measure(option, item, find_any_option(option)->default_unit));
        designs.push_back({option == "--vb" ? design_by::volume : design_by::f3, value});
      }
    }
  }
  return designs;
}

// The drive level in volts rms: given, or from a power into Re, or the default.
double volts_of(const typed_options& o, const driver_extras& driver) {
  const auto volts = optional_measure(o, "--drive");
  const auto power = optional_measure(o, "--power");
  if (volts && power) throw usage_error("give the drive level once: --drive or --power, not both");
  if (!power) return volts.value_or(default_drive_volts);
  if (!driver.re) throw usage_error("--power needs --re, the resistance the power goes into");
  return std::sqrt(*power * *driver.re);
}

vent_request vent_of(const typed_options& o) {
  vent_request v;
  if (const std::string* d = o.one("--vent-diameter")) {
    v.diameter = store(parse_measure("--vent-diameter", *d, unit::inch));
  }
  if (const std::string* n = o.one("--vents")) v.count = parse_count("--vents", *n, 1, 100);
  if (const auto limit = optional_measure(o, "--port-speed-limit")) v.speed_limit = *limit;
  return v;
}

std::vector<panel_kind> panels_of(const typed_options& o) {
  static constexpr std::pair<std::string_view, panel_kind> names[] = {
      {"level", panel_kind::level},
      {"delay", panel_kind::delay},
      {"spl", panel_kind::spl},
      {"excursion", panel_kind::excursion},
      {"port", panel_kind::port},
      {"max-spl", panel_kind::max_spl},
      {"impedance", panel_kind::impedance},
  };
  std::vector<panel_kind> panels;
  const std::string* text = o.one("--panels");
  if (text == nullptr) return panels;
  for (const std::string_view item : split_list("--panels", *text)) {
    const auto found = std::find_if(std::begin(names), std::end(names),
                                    [&](const auto& n) { return n.first == item; });
    if (found == std::end(names)) {
      throw usage_error("--panels: " + ovantic::quoted(item) +
                        " is not a panel: level, delay, spl, excursion, port, max-spl or "
                        "impedance");
    }
    panels.push_back(found->second);
  }
  return panels;
}

bool any_limit_option(const typed_options& o) {
  for (const char* option :
       {"--vent-diameter", "--vents", "--port-speed-limit", "--drive", "--power", "--panels"}) {
    if (o.one(option) != nullptr) return true;
  }
  return false;
}

// The values typed for `subcommand`, read and checked.
response_request request_of(std::string_view subcommand, const typed_options& o) {
  response_request r;
  r.kind = subcommand == "closed" ? box_kind::closed : box_kind::vented;
  const driver_reading driver =
      read_driver(subcommand, [&](std::string_view option) { return o.one(option); });
  r.driver = driver.driver;
  r.extras = driver.extras;
  r.designs = designs_of(o);
  r.filled = o.flags.contains("--filled") && o.flags.at("--filled");
  r.fb = optional_quantity(o, "--fb");
  r.ql = optional_quantity(o, "--ql").value_or(default_leakage_q);
  r.volts = volts_of(o, r.extras);
  r.vent = vent_of(o);
  r.limits_asked = driver.any_extra || any_limit_option(o);
  r.from = optional_quantity(o, "--from");
  r.to = optional_quantity(o, "--to");
  if (const std::string* ppo = o.one("--points-per-octave")) {
    r.points_per_octave = parse_points_per_octave(*ppo);
  }
  r.format = format_of(o);
  if (const std::string* svg = o.one("--svg")) r.svg_path = *svg;
  r.panels = panels_of(o);
  return r;
}

// The parser's own words for these would be about a missing subcommand in every case.
void require_subcommand(std::span<const std::string_view> words) {
  if (words.empty()) throw usage_error("a subcommand is required: closed or vented");
  if (words[0] != "closed" && words[0] != "vented") {
    throw usage_error("expected a subcommand, closed or vented, not " + ovantic::quoted(words[0]));
  }
}

bool asks_for(std::span<const std::string_view> words, std::string_view a, std::string_view b) {
  for (const std::string_view w : words) {
    if (w == a || w == b) return true;
  }
  return false;
}

}  // namespace

command_line read_command_line(int argc, const char* const* argv) {
  CLI::App app("The low-frequency response of closed-box and vented-box loudspeaker designs.",
               program_name);
  const std::string version = std::string(program_name) + " " + OVANTIC_VERSION;
  app.set_version_flag("--version", version);
  app.require_subcommand(1, 1);
  app.footer(
      "Run 'ovantic-response closed --help' or 'ovantic-response vented --help' for "
      "the options of each.");
  typed_options o;
  add_subcommand(app, "closed", "closed-box designs, one per Qtc or volume", o);
  add_subcommand(app, "vented",
                 "vented-box designs: the alignment, or one per volume or cut-off frequency", o);

  const std::vector<std::string_view> words(argv + 1, argv + argc);
  if (asks_for(words, "--version", "--version")) return {std::nullopt, version + "\n"};
  if (asks_for(words, "--help", "-h")) {
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
      if (!words.empty() && sub->get_name() == words[0]) {
        return {std::nullopt, sub->help(program_name)};
      }
    }
    return {std::nullopt, app.help()};
  }
  require_subcommand(words);
  const std::string_view subcommand = words[0];
  std::vector<std::string> args = checked_words(subcommand, std::span(words).subspan(1));
  args.insert(args.begin(), std::string(subcommand));
  // The parser takes the words last first.
  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    // The words were checked, so this is a case the checks do not know: the parser's words.
    throw usage_error(e.what());
  }
  note_design_order(*app.get_subcommand(std::string(subcommand)), o);
  return {request_of(subcommand, o), {}};
}

}  // namespace ovantic
