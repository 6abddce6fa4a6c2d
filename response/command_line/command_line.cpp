/*
 * Turns argv into one of three results: a request for closed and vented designs, a request for a
 * search, or a text to print. The version and the help are looked for first, so either is answered
 * even when the rest of the line is wrong. Otherwise scan_words checks and splits the words, a new
 * CLI11 parser reads each place's words into its own typed_options, and the typed values become
 * the request. The help comes from a separate parser tree that is built for its text and never
 * parses anything.
 */
#include "response/command_line/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <vector>

#include "response/command_line/argument_scan.h"
#include "response/command_line/options.h"
#include "response/command_line/request_reading.h"
#include "response/command_line/search_reading.h"
#include "response/command_line/typed_options.h"
#include "response/common/response_error.h"

namespace ovantic {
namespace {

constexpr const char* description =
    "The low-frequency response of closed-box and vented-box loudspeaker designs.";

// In the row formula k is negative below 1 kHz: with N = 12, k = -12 gives 1000*2^-1 = 500 Hz.
constexpr const char* output_notes =
    "By default, standard output is each design's figures as '# ' lines, then a CSV header\n"
    "and one row per frequency 1000*2^(k/N) Hz, N = --points-per-octave: frequency_hz, then\n"
    "for each design N level_db_N, phase_deg_N, group_delay_ms_N and the limit columns that\n"
    "the driver's parameters allow. A bare number is in the first unit its option names.\n"
    "Exit status: 0 done, 1 a design's calculation failed or output could not be written,\n"
    "2 a usage error. See ovantic-response(1) for the formats, the columns, the model and\n"
    "the warnings.";

constexpr const char* search_notes =
    "Standard output is, by default, up to 15 designs picked from the front, the classical\n"
    "alignments placed on it and what binds, as '# ' lines, then the front as a CSV table:\n"
    "kind, vents, vent_d_mm, vb_l, gross_l, fb_hz, f3_hz, max_spl_db, limit, limit_hz,\n"
    "vent_len_mm, pipe_hz, depth_mm, peak_db. The driver needs --re, --sd, --xmax, --pe and\n"
    "two Qs. Exit status: 0 done, 1 output could not be written, 2 a usage error. See\n"
    "ovantic-response(1) for the search, the picks and the formats.";

constexpr const char* main_notes =
    "Options of the whole run (driver, drive, build, table, picture, format) may come before\n"
    "the subcommands or after one; the options of designs come after their subcommand. Give\n"
    "closed and vented, each as often as wanted, to see their designs side by side, numbered\n"
    "in command-line order; or optimise alone, to find which box to build. Run\n"
    "'ovantic-response SUBCOMMAND --help' for the options of closed, vented or optimise, and\n"
    "see ovantic-response(1) for the rest.";

// Declares the options that `place` takes ("closed", "vented", "optimise", or "" for the
// whole run's), bound to `o`; for the help, not those that the place refuses.
void add_options(CLI::App& app, std::string_view place, typed_options& o, bool for_help = false) {
  for (const option_spec& entry : companion_options()) {
    if (!takes(entry, place)) continue;
    // parse_place leaves for_help false, so an option hidden here is still declared when
    // optimise's words are parsed, and its value is recorded in typed_options.
    if (for_help && place == "optimise" && unused_by_search(entry.name)) continue;
    const std::string name(entry.name);
    if (entry.arity == option_arity::flag) {
      // The subscript creates the entry and the parser keeps a reference to it, so `o` must
      // outlive `app`. An entry therefore exists for every declared option, given or not.
      app.add_flag(name, o.flags[name], std::string(entry.help));
      continue;
    }
    CLI::Option* added = entry.arity == option_arity::one
                             ? app.add_option(name, o.singles[name], std::string(entry.help))
                             : app.add_option(name, o.values[name], std::string(entry.help));
    // Without this a list option would go on taking the words after its first value. One value for
    // each occurrence is also what note_design_order counts on.
    added->allow_extra_args(false)->type_name(std::string(entry.value));
  }
}

// Each name here must be a list option in the table, because note_design_order looks for its
// values in o.values.
bool is_design_option(std::string_view name) {
  return name == "--qtc" || name == "--vb" || name == "--f3" || name == "--alignment";
}

// The design options' occurrences, in the order the parser met them.
void note_design_order(const CLI::App& app, typed_options& o) {
  std::map<std::string, std::size_t> taken;
  for (const CLI::Option* option : app.parse_order()) {
    const std::string name = "--" + option->get_lnames().front();
    o.order.push_back(name);
    if (!is_design_option(name)) continue;
    // The k-th occurrence of a name owns the k-th of its values: --qtc=0.7 --vb=20 --qtc=0.9 is
    // noted as --qtc 0.7, --vb 20, --qtc 0.9, though o.values holds both --qtc values together.
    const std::size_t k = taken[name]++;
    o.designs.emplace_back(name, o.values[name].at(k));
  }
}

// Parses one place's checked words into `o`.
void parse_place(std::string_view place, const std::vector<std::string>& words, typed_options& o) {
  CLI::App app(std::string(place.empty() ? "run" : place));
  add_options(app, place, o);
  std::vector<std::string> args(words.rbegin(), words.rend());  // the parser takes them last first
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    // The words were checked, so this is a case the checks do not know: the parser's words.
    throw usage_error(e.what());
  }
  note_design_order(app, o);
}

// The help of `words`' subcommand, or the program's.
std::string help_text(std::span<const std::string_view> words) {
  CLI::App app(description, program_name);
  app.set_version_flag("--version", std::string(program_name) + " " + OVANTIC_VERSION,
                       "Print the program's name and version and exit");
  typed_options unused;
  add_options(app, "", unused);
  app.footer(main_notes);
  // Sized before the loop, so that no element moves while a subcommand's parser refers to it.
  std::vector<typed_options> also_unused(companion_subcommands().size());
  std::size_t i = 0;
  for (const subcommand_spec& entry : companion_subcommands()) {
    CLI::App* sub = app.add_subcommand(std::string(entry.name), std::string(entry.help));
    add_options(*sub, entry.name, also_unused[i++], true);
    sub->footer(entry.name == "optimise" ? search_notes : output_notes);
  }
  // The help of the first subcommand on the command line, or the program's.
  for (const std::string_view word : words) {
    // The filter that accepts everything is needed: without one, CLI11 returns just the
    // subcommands it has parsed, and here it has parsed none.
    for (CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
      if (sub->get_name() == word) return sub->help(program_name);
    }
  }
  return app.help();
}

// Whether a word of the command line, not the value of an option, is `a` or `b`.
bool asks_for(std::span<const std::string_view> words, std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == a || words[i] == b) return true;
    const option_spec* o = find_any_option(words[i]);
    // In "--svg -h" the second word is a file name, so it must not bring up the help.
    if (o != nullptr && o->arity != option_arity::flag) ++i;  // its value follows
  }
  return false;
}

}  // namespace

command_line read_command_line(int argc, const char* const* argv) {
  // argc must be at least 1, as the words start after the program's name.
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  if (asks_for(words, "--version", "--version")) {
    return {std::nullopt, std::nullopt, std::string(program_name) + " " + OVANTIC_VERSION + "\n"};
  }
  if (asks_for(words, "--help", "-h")) return {std::nullopt, std::nullopt, help_text(words)};
  // Throws unless there is at least one group, which the call to front() below relies on.
  const scanned_words scanned = scan_words(words);
  typed_run typed;
  parse_place("", scanned.run, typed.run);
  for (const scanned_group& group : scanned.groups) {
    typed.groups.emplace_back(group.subcommand, typed_options{});
    // The parser bound to this element is gone when the call returns, so a later emplace_back may
    // move the element.
    parse_place(group.subcommand, group.words, typed.groups.back().second);
  }
  // Looking at the first group is enough, since scan_words refuses optimise beside any other
  // subcommand.
  if (typed.groups.front().first == "optimise") return {std::nullopt, search_request_of(typed), {}};
  return {request_of(typed), std::nullopt, {}};
}

}  // namespace ovantic
