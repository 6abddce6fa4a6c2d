#include "response/run.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "disk/atomic_file.h"
#include "response/curve_figures.h"
#include "response/designs.h"
#include "response/fixed_text.h"
#include "response/grid.h"
#include "response/json_output.h"
#include "response/option_values.h"
#include "response/picture.h"
#include "response/response_error.h"
#include "response/table.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

std::string hz(double value) {
  return fixed_text(value, figure_frequency_decimals);
}

response_error fault(std::size_t number, const std::string& what) {
  return design_fault("design " + std::to_string(number) + ": " + what);
}

// The designs with their curves: the figures read off each, the designs that have a
// response, and the lowest -3 dB figure and the highest resonance or tuning among them,
// which the default range follows.
struct worked_out {
  std::vector<response_design> designs;
  std::vector<design_result> results;
  std::vector<table_design> columns;
  std::vector<picture_design> pictured;
  double lowest = HUGE_VAL, highest = 0.0;
};

void add_curve(worked_out& w, std::size_t number, const response_design& d,
               const curve_figures& figures) {
  w.columns.push_back({number, *d.model});
  w.lowest = std::min(w.lowest, d.f3_hz);
  if (figures.minus_3db_hz) w.lowest = std::min(w.lowest, *figures.minus_3db_hz);
  if (figures.dip) w.lowest = std::min(w.lowest, figures.dip->first_rise_hz);
  w.highest = std::max(w.highest, d.top_hz);
}

worked_out work_out(const response_request& request) {
  worked_out w;
  w.designs = make_designs(request);
  for (std::size_t i = 0; i < w.designs.size(); ++i) {
    const response_design& d = w.designs[i];
    w.results.push_back({&d, std::nullopt});
    w.pictured.push_back({d.legend, d.model, std::nullopt});
    if (!d.model) continue;
    const curve_figures figures = read_curve(*d.model);
    if (!figures.finite) throw fault(i + 1, "its response is beyond the range of the arithmetic");
    w.results.back().curve = figures;
    w.pictured.back().minus_3db_hz = figures.minus_3db_hz;
    add_curve(w, i + 1, d, figures);
  }
  if (w.columns.empty()) {
    // No design has a response: the range of the driver's own.
    w.lowest = static_cast<double>(request.driver.fs);
    w.highest = w.lowest;
  }
  return w;
}

// The table's rows: as asked for, or by default the whole roll-off and the pass band of
// every design.
grid_range range_of(const response_request& request, const worked_out& w) {
  const double from = request.from ? static_cast<double>(*request.from) : w.lowest / 4.0;
  const double to = request.to ? static_cast<double>(*request.to) : w.highest * 8.0;
  if (!request.from && !request.to && !(from < to)) {
    // Only designs far outside any audible range get here; the user gave no range.
    throw design_fault("the designs give no range of frequencies to tabulate (from " + hz(from) +
                       " Hz to " + hz(to) + " Hz); give one with --from and --to");
  }
  if (!(from < to)) {
    throw usage_error("the range from " + hz(from) + " Hz to " + hz(to) +
                      " Hz is empty: --from must be below --to");
  }
  const grid_range range = grid_for(from, to, request.points_per_octave);
  if (range.rows() > max_rows) {
    throw usage_error("the range from " + hz(from) + " Hz to " + hz(to) + " Hz gives " +
                      std::to_string(range.rows()) + " rows, more than " +
                      std::to_string(max_rows));
  }
  return range;
}

std::string picture_title(const response_request& request) {
  const driver_params& d = request.driver;
  return std::string(request.kind == box_kind::closed ? "Closed" : "Vented") + " box: Qts " +
         conversation_fixed(d.qts, 3) + ", Vas " + conversation_fixed(d.vas, 2) + " cu ft, Fs " +
         conversation_fixed(d.fs, 2) + " Hz";
}

std::string picture(const response_request& request, const grid_range& range, const worked_out& w) {
  return picture_of(picture_title(request), grid_frequency(range.first, range.per_octave),
                    grid_frequency(range.last, range.per_octave), w.pictured);
}

response_error unwritable(const std::string& path, const file_error& e) {
  const std::string where =
      e.directory.empty() ? "" : "the directory " + quoted_path(e.directory) + " is not writable: ";
  return design_fault("cannot write " + quoted_path(path) + ": " + where + std::strerror(e.error));
}

// The text format's comment lines: each design's report and warnings, the figures read off
// its curve, and which columns belong to which design.
std::string comment_lines(const worked_out& w) {
  std::string head;
  for (std::size_t i = 0; i < w.designs.size(); ++i) {
    head += w.designs[i].report;
    for (const std::string& warning : w.designs[i].warnings) {
      head += "# warning: design " + std::to_string(i + 1) + " " + warning + "\n";
    }
  }
  for (std::size_t i = 0; i < w.results.size(); ++i) {
    if (w.results[i].curve) head += curve_line(i + 1, *w.results[i].curve);
  }
  head +=
      "# columns: frequency_hz, then level_db_N, phase_deg_N and group_delay_ms_N of design N\n";
  for (std::size_t i = 0; i < w.designs.size(); ++i) {
    head += "#   N = " + std::to_string(i + 1) + ": " + w.designs[i].legend +
            (w.designs[i].model ? "\n" : " (no columns: it cannot be built)\n");
  }
  return head;
}

// The warnings where the table has no comment lines: on standard error.
void warn(const worked_out& w, byte_sink& errors) {
  for (std::size_t i = 0; i < w.designs.size(); ++i) {
    for (const std::string& warning : w.designs[i].warnings) {
      errors.write("ovantic-response: warning: design " + std::to_string(i + 1) + " " + warning +
                   "\n");
    }
  }
}

void write_output(const response_request& request, const worked_out& w, const grid_range& range,
                  byte_sink& out, byte_sink& errors) {
  switch (request.format) {
    case output_format::text:
      out.write(comment_lines(w));
      write_table(range, w.columns, table_style::csv, out);
      break;
    case output_format::csv:
      warn(w, errors);
      write_table(range, w.columns, table_style::csv, out);
      break;
    case output_format::json:
      write_json(request, w.results, range, w.columns, out);
      break;
  }
}

}  // namespace

void write_response(const response_request& request, byte_sink& out, byte_sink& errors) {
  const worked_out w = work_out(request);
  const grid_range range = range_of(request, w);
  if (const auto bad = find_non_finite(range, w.columns)) {
    throw fault(bad->number, "its response is not finite at " + hz(bad->frequency_hz) + " Hz");
  }
  if (request.svg_path == "-") {
    out.write(picture(request, range, w));
    if (out.failed()) throw design_fault("cannot write the picture to standard output");
    return;
  }
  // The picture waits beside its file until the table is out.
  file_replacement replacement;
  if (!request.svg_path.empty()) {
    if (const file_error e = replacement.prepare(request.svg_path, picture(request, range, w))) {
      throw unwritable(request.svg_path, e);
    }
  }
  write_output(request, w, range, out, errors);
  if (out.failed()) throw design_fault("cannot write the table to standard output");
  if (const file_error e = replacement.commit()) throw unwritable(request.svg_path, e);
}

}  // namespace ovantic
