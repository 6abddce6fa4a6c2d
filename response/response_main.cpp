// ovantic-response: the low-frequency response of closed-box and vented-box designs, as a
// CSV table on standard output and, on request, an SVG picture.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "response/response_design.h"
#include "response/response_run.h"

namespace {

using namespace ovantic;

constexpr const char* program = "ovantic-response";
constexpr const char* hint = "Try 'ovantic-response --help' for more information.\n";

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

std::vector<float> quantities(const char* option, const std::vector<std::string>& texts) {
  std::vector<float> values;
  values.reserve(texts.size());
  for (const std::string& t : texts) values.push_back(parse_quantity(option, t));
  return values;
}

std::optional<float> optional_quantity(const char* option, const std::string& text,
                                       const CLI::Option* given) {
  if (given->count() == 0) return std::nullopt;
  return parse_quantity(option, text);
}

int run(int argc, char** argv) {
  CLI::App app("The low-frequency response of closed-box and vented-box loudspeaker designs.",
               program);
  app.set_version_flag("--version", std::string(program) + " " + OVANTIC_VERSION);
  app.require_subcommand(1, 1);
  app.footer(
      "Run 'ovantic-response closed --help' or 'ovantic-response vented --help' for "
      "the options of each.");

  typed_options o;
  CLI::App* closed = app.add_subcommand("closed", "closed-box designs, one per Qtc or volume");
  add_driver(*closed, o);
  add_list(*closed, "--qtc", o.qtc, "a wanted Qtc; repeat it or list values with commas", "Q");
  add_list(*closed, "--vb", o.vb, "a wanted box volume (cu ft); repeat or list", "CUFT");
  closed->add_flag("--filled", o.filled, "the boxes are filled");
  add_table(*closed, o);

  CLI::App* vented = app.add_subcommand(
      "vented", "vented-box designs: the alignment, or one per volume or cut-off frequency");
  add_driver(*vented, o);
  add_list(*vented, "--vb", o.vb, "a box volume (cu ft); repeat or list", "CUFT");
  add_list(*vented, "--f3", o.f3, "a cut-off frequency (Hz); repeat or list", "HZ");
  const CLI::Option* fb =
      vented->add_option("--fb", o.fb, "tune every box to this frequency (Hz) instead")
          ->type_name("HZ");
  const CLI::Option* ql =
      vented->add_option("--ql", o.ql, "the box's leakage Q (default 7, a typical box)")
          ->type_name("Q");
  add_table(*vented, o);

  try {
    // The parser's own words for these would be about a missing subcommand in every case.
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc < 2) throw response_error{status_usage, "a subcommand is required: closed or vented"};
    if (first != "closed" && first != "vented" && first != "--help" && first != "-h" &&
        first != "--version") {
      throw response_error{
          status_usage, "expected a subcommand, closed or vented, not " + ovantic::quoted(first)};
    }
    app.parse(argc, argv);
    response_request r;
    r.kind = closed->parsed() ? box_kind::closed : box_kind::vented;
    const CLI::App& sub = closed->parsed() ? *closed : *vented;
    r.qts = parse_quantity("--qts", o.qts);
    r.vas = parse_quantity("--vas", o.vas);
    r.fs = parse_quantity("--fs", o.fs);
    r.qtc = quantities("--qtc", o.qtc);
    r.vb = quantities("--vb", o.vb);
    r.f3 = quantities("--f3", o.f3);
    r.filled = o.filled;
    if (r.kind == box_kind::vented) {
      r.fb = optional_quantity("--fb", o.fb, fb);
      r.ql = optional_quantity("--ql", o.ql, ql).value_or(default_leakage_q);
    }
    r.from = optional_quantity("--from", o.from, sub.get_option("--from"));
    r.to = optional_quantity("--to", o.to, sub.get_option("--to"));
    if (sub.get_option("--points-per-octave")->count() > 0) {
      r.points_per_octave = parse_points_per_octave(o.points_per_octave);
    }
    r.svg_path = o.svg;
    if (sub.get_option("--svg")->count() > 0 && r.svg_path.empty()) {
      throw response_error{status_usage, "--svg: the file name is empty"};
    }

    checked_fd_sink out(1);
    write_response(r, out);
    if (out.failed()) {
      std::cerr << program << ": cannot write the table to standard output\n";
      return status_design_fault;
    }
    return 0;
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << program << " " << OVANTIC_VERSION << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << program << ": " << e.what() << "\n" << hint;
    return status_usage;
  } catch (const response_error& e) {
    std::cerr << program << ": " << e.message << "\n";
    if (e.status == status_usage) std::cerr << hint;
    return e.status;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    // Only running out of memory is left to arrive here.
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return status_design_fault;
  }
}
