#include "response/command_line.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "response/option_values.h"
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

// The options as typed; numbers are read after parsing, so that every message names the
// option and the text in the same way.
struct typed_options {
  std::string qts, vas, fs;
  std::vector<std::string> qtc, vb, f3;
  bool filled = false;
  std::string fb, ql;
  std::string svg, from, to, points_per_octave;
};

void add_driver(CLI::App& sub, typed_options& o) {
  sub.add_option("--qts", o.qts, "the driver's total Q")->required()->type_name("Q");
  sub.add_option("--vas", o.vas, "the driver's equivalent compliance volume (cu ft)")
      ->required()
      ->type_name("CUFT");
  sub.add_option("--fs", o.fs, "the driver's free-air resonance (Hz)")->required()->type_name("HZ");
}

// An option that may be repeated or given a comma-separated list, one design a value.
void add_list(CLI::App& sub, const char* name, std::vector<std::string>& values, const char* help,
              const char* type) {
  sub.add_option(name, values, help)->delimiter(',')->allow_extra_args(false)->type_name(type);
}

void add_table(CLI::App& sub, typed_options& o) {
  sub.add_option("--svg", o.svg, "also draw the response into this SVG file")->type_name("FILE");
  sub.add_option("--from", o.from, "lowest frequency of the table (Hz)")->type_name("HZ");
  sub.add_option("--to", o.to, "highest frequency of the table (Hz)")->type_name("HZ");
  sub.add_option("--points-per-octave", o.points_per_octave,
                 "rows per octave, 1 to 1000 (default 24)")
      ->type_name("N");
  sub.footer(output_notes);
}

void add_closed(CLI::App& app, typed_options& o) {
  CLI::App* closed = app.add_subcommand("closed", "closed-box designs, one per Qtc or volume");
  add_driver(*closed, o);
  add_list(*closed, "--qtc", o.qtc, "a wanted Qtc; repeat it or list values with commas", "Q");
  add_list(*closed, "--vb", o.vb, "a wanted box volume (cu ft); repeat or list", "CUFT");
  closed->add_flag("--filled", o.filled, "the boxes are filled");
  add_table(*closed, o);
}

void add_vented(CLI::App& app, typed_options& o) {
  CLI::App* vented = app.add_subcommand(
      "vented", "vented-box designs: the alignment, or one per volume or cut-off frequency");
  add_driver(*vented, o);
  add_list(*vented, "--vb", o.vb, "a box volume (cu ft); repeat or list", "CUFT");
  add_list(*vented, "--f3", o.f3, "a cut-off frequency (Hz); repeat or list", "HZ");
  vented->add_option("--fb", o.fb, "tune every box to this frequency (Hz) instead")
      ->type_name("HZ");
  vented->add_option("--ql", o.ql, "the box's leakage Q (default 7, a typical box)")
      ->type_name("Q");
  add_table(*vented, o);
}

std::vector<float> quantities(const char* option, const std::vector<std::string>& texts) {
  std::vector<float> values;
  values.reserve(texts.size());
  for (const std::string& t : texts) values.push_back(parse_quantity(option, t));
  return values;
}

std::optional<float> optional_quantity(const CLI::App& sub, const char* option,
                                       const std::string& text) {
  if (sub.get_option(option)->count() == 0) return std::nullopt;
  return parse_quantity(option, text);
}

// The values typed for the subcommand `sub`, read and checked.
response_request request_of(const CLI::App& sub, const typed_options& o) {
  response_request r;
  r.kind = sub.get_name() == "closed" ? box_kind::closed : box_kind::vented;
  r.driver.qts = parse_quantity("--qts", o.qts);
  r.driver.vas = parse_quantity("--vas", o.vas);
  r.driver.fs = parse_quantity("--fs", o.fs);
  r.qtc = quantities("--qtc", o.qtc);
  r.vb = quantities("--vb", o.vb);
  r.f3 = quantities("--f3", o.f3);
  r.filled = o.filled;
  if (r.kind == box_kind::vented) {
    r.fb = optional_quantity(sub, "--fb", o.fb);
    r.ql = optional_quantity(sub, "--ql", o.ql).value_or(default_leakage_q);
  }
  r.from = optional_quantity(sub, "--from", o.from);
  r.to = optional_quantity(sub, "--to", o.to);
  if (sub.get_option("--points-per-octave")->count() > 0) {
    r.points_per_octave = parse_points_per_octave(o.points_per_octave);
  }
  r.svg_path = o.svg;
  if (sub.get_option("--svg")->count() > 0 && r.svg_path.empty()) {
    throw usage_error("--svg: the file name is empty");
  }
  return r;
}

// The parser's own words for these would be about a missing subcommand in every case.
void require_subcommand(int argc, const char* const* argv) {
  if (argc < 2) throw usage_error("a subcommand is required: closed or vented");
  const std::string first = argv[1];
  if (first != "closed" && first != "vented" && first != "--help" && first != "-h" &&
      first != "--version") {
    throw usage_error("expected a subcommand, closed or vented, not " + ovantic::quoted(first));
  }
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
  add_closed(app, o);
  add_vented(app, o);
  try {
    require_subcommand(argc, argv);
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, app.help()};
  } catch (const CLI::CallForAllHelp&) {
    return {std::nullopt, app.help("", CLI::AppFormatMode::All)};
  } catch (const CLI::CallForVersion&) {
    return {std::nullopt, version + "\n"};
  } catch (const CLI::ParseError& e) {
    throw usage_error(e.what());
  }
  const CLI::App& sub = *app.get_subcommands().front();
  return {request_of(sub, o), {}};
}

}  // namespace ovantic
