/*
 * Turns the program's arguments into either a request or a text to print. The options of both
 * subcommands are registered with CLI11, which stores what was typed as plain text in one shared
 * typed_options. Version and help are answered before any checking; otherwise the words pass the
 * argument scan, then the parser, and the stored texts are converted to numbers last. The order of
 * the design options is recovered between parsing and conversion, because the request is built
 * from it.
 */
#include "response/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <vector>

#include "response/argument_scan.h"
#include "response/option_values.h"
#include "response/options.h"
#include "response/response_error.h"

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
  // CLI11 keeps references to these entries from registration until the parse. A std::map leaves
  // its elements in place when others are added, so the references stay valid; a container that
  // moves its elements would break them.
  std::map<std::string, std::vector<std::string>, std::less<>> values;
  std::map<std::string, bool, std::less<>> flags;
  // The design options' occurrences in command-line order: the option and its text.
  std::vector<std::pair<std::string, std::string>> designs;

  // Registration creates an empty list for each valued option, so null covers both an option that
  // was not typed and one that was not registered.
  const std::string* one(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() || found->second.empty() ? nullptr : &found->second.front();
  }
};

CLI::App* add_subcommand(CLI::App& app, const std::string& name, const std::string& description,
                         typed_options& o) {
  CLI::App* sub = app.add_subcommand(name, description);
  for (const option_spec& spec : companion_options()) {
    if (!takes(spec, name)) continue;
    const std::string option_name(spec.name);
    if (spec.arity == option_arity::flag) {
      sub->add_flag(option_name, o.flags[option_name], std::string(spec.help));
      continue;
    }
    // One text per occurrence keeps the k-th occurrence of an option matched to its k-th stored
    // value, which note_design_order relies on.
    sub->add_option(option_name, o.values[option_name], std::string(spec.help))
        ->allow_extra_args(false)
        ->type_name(std::string(spec.value));
  }
  sub->footer(output_notes);
  return sub;
}

// designs_of takes a name that is neither --qtc nor --vb as --f3, so a name added here needs a
// case there too.
bool is_design_option(std::string_view name) {
  return name == "--qtc" || name == "--vb" || name == "--f3";
}

// The design options' occurrences, in the order the parser met them.
void note_design_order(const CLI::App& sub, typed_options& o) {
  // Counts the occurrences used up per option. For --vb 2 --qtc 0.7 --vb 3 the counter picks
  // --vb's value 0, --qtc's value 0, then --vb's value 1, which gives 2, 0.7, 3 as typed.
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

float required_quantity(const typed_options& o, std::string_view subcommand, const char* option) {
  const std::string* text = o.one(option);
  if (text == nullptr) {
    // The help is read through the lookup's result without a null check, so `option` must be a
    // name in the option table.
    throw usage_error(std::string(subcommand) + " needs " + option + ": " +
                      std::string(find_any_option(option)->help));
  }
  return parse_quantity(option, *text);
}

output_format format_of(const typed_options& o) {
  const std::string* text = o.one("--format");
  if (text == nullptr || *text == "text") return output_format::text;
  if (*text == "csv") return output_format::csv;
  if (*text == "json") return output_format::json;
  throw usage_error("--format: " + ovantic::quoted(*text) + " is not a format: text, csv or json");
}

std::vector<design_request> designs_of(const typed_options& o) {
  std::vector<design_request> designs;
  for (const auto& [option, text] : o.designs) {
    const design_by by = option == "--qtc"  ? design_by::qtc
                         : option == "--vb" ? design_by::volume
                                            : design_by::f3;
    // One occurrence can hold several values; each becomes a design of its own, numbered by its
    // place in this order.
    for (const float value : parse_list(option, text)) designs.push_back({by, value});
  }
  return designs;
}

// The values typed for `subcommand`, read and checked.
response_request request_of(std::string_view subcommand, const typed_options& o) {
  response_request r;
  // Anything but "closed" counts as vented here; require_subcommand has already turned other words
  // away.
  r.kind = subcommand == "closed" ? box_kind::closed : box_kind::vented;
  r.driver.qts = required_quantity(o, subcommand, "--qts");
  r.driver.vas = required_quantity(o, subcommand, "--vas");
  r.driver.fs = required_quantity(o, subcommand, "--fs");
  r.designs = designs_of(o);
  // Registration creates the flag's entry as false, so the stored value, not the presence of the
  // key, tells whether it was typed.
  r.filled = o.flags.contains("--filled") && o.flags.at("--filled");
  r.fb = optional_quantity(o, "--fb");
  r.ql = optional_quantity(o, "--ql").value_or(default_leakage_q);
  r.from = optional_quantity(o, "--from");
  r.to = optional_quantity(o, "--to");
  if (const std::string* ppo = o.one("--points-per-octave")) {
    r.points_per_octave = parse_points_per_octave(*ppo);
  }
  r.format = format_of(o);
  if (const std::string* svg = o.one("--svg")) {
    r.svg_path = *svg;
  }
  return r;
}

// The parser's own words for these would be about a missing subcommand in every case.
void require_subcommand(std::span<const std::string_view> words) {
  if (words.empty()) throw usage_error("a subcommand is required: closed or vented");
  if (words[0] != "closed" && words[0] != "vented") {
    throw usage_error("expected a subcommand, closed or vented, not " + ovantic::quoted(words[0]));
  }
}

// Looks for an exact match at any position, even where an option's value would stand: closed --svg
// --help asks for help.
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
  for (const subcommand_spec& sub : companion_subcommands()) {
    add_subcommand(app, std::string(sub.name), std::string(sub.help), o);
  }

  // Skips the program's name, so argc must be at least 1. The views point into argv.
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  // Tested before the subcommand is required, so that --version works alone; it also wins over
  // --help when both are given.
  if (asks_for(words, "--version", "--version")) return {std::nullopt, version + "\n"};
  if (asks_for(words, "--help", "-h")) {
    // The filter that accepts everything is needed: without one CLI11 lists the subcommands
    // already parsed, and nothing has been parsed yet.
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
  // The scan returns the options without the subcommand, which the parser needs first: closed
  // --qts 0.4 becomes "closed", "--qts=0.4", and is then reversed.
  args.insert(args.begin(), std::string(subcommand));
  // The parser takes the words last first.
  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    // The words were checked, so this is a case the checks do not know: the parser's words.
    throw usage_error(e.what());
  }
  // Must come after the parse, which fills the values, and before request_of, which would
  // otherwise find no designs.
  note_design_order(*app.get_subcommand(std::string(subcommand)), o);
  return {request_of(subcommand, o), {}};
}

}  // namespace ovantic
