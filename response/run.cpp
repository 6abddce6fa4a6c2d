/*
 * Turns one request into its finished output: the table as text, CSV or JSON, and a picture if
 * asked for. The stages share one response_results and must run in order, because the curves set
 * the default range, the limits are read over that range, and the vent warnings use both. Faults
 * found in the designs, the range or the limits are thrown before anything is written. A failed
 * write is noticed afterwards, by asking the sink.
 */
#include "response/run.h"

#include <algorithm>
#include <charconv>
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
#include "response/results.h"
#include "response/table.h"
#include "response/text_output.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

std::string hz(double value) {
  return frequency_figure(value);
}

// Takes the number as printed, counted from 1: a caller holding an index adds the one itself.
response_error fault(std::size_t number, const std::string& what) {
  return design_fault("design " + std::to_string(number) + ": " + what);
}

// The frequencies that the default range follows: the lowest -3 dB figure and the highest
// resonance or tuning of the designs.
struct span_of_designs {
  // Starting at the far ends lets the first design with a response replace both values.
  double lowest = HUGE_VAL, highest = 0.0;
};

// The designs with the figures read off their curves, and the columns of those that have
// a response.
response_results work_out(const response_request& request, span_of_designs& span) {
  response_results r;
  r.designs = make_designs(request);
  for (std::size_t i = 0; i < r.designs.size(); ++i) {
    const response_design& d = r.designs[i];
    // The result points into r.designs, which is complete by now and must not grow later, or the
    // pointers would dangle. Returning r moves the vector or builds it in place, which keeps them
    // good; a copy of r would still point into the original.
    r.results.push_back({&d, std::nullopt, std::nullopt, std::nullopt, {}});
    if (!d.model) continue;
    const curve_figures figures = read_curve(*d.model);
    if (!figures.finite) throw fault(i + 1, "its response is beyond the range of the arithmetic");
    r.results.back().curve = figures;
    // Columns can be fewer than designs, so each carries its design's number: if the second of
    // three has no response, the columns are numbered 1 and 3.
    r.columns.push_back({i + 1, *d.model, d.limits});
    span.lowest = std::min(span.lowest, d.f3_hz);
    if (figures.minus_3db_hz) span.lowest = std::min(span.lowest, *figures.minus_3db_hz);
    if (figures.dip) span.lowest = std::min(span.lowest, figures.dip->first_rise_hz);
    span.highest = std::max(span.highest, d.top_hz);
  }
  // Without this the span would still be infinity and zero, and the default range empty. An fs of
  // 40 Hz gives a default of 10 to 320 Hz.
  if (r.columns.empty()) {
    // No design has a response: the range around the driver's own resonance.
    span.lowest = span.highest = static_cast<double>(request.driver.fs);
  }
  return r;
}

// The table's rows: as asked for, or by default the whole roll-off and the pass band of
// every design.
grid_range range_of(const response_request& request, const span_of_designs& span) {
  // Each end falls back on its own, two octaves below the lowest figure and three above the
  // highest: a span of 40 to 60 Hz gives 10 to 480 Hz.
  const double from = request.from ? static_cast<double>(*request.from) : span.lowest / 4.0;
  const double to = request.to ? static_cast<double>(*request.to) : span.highest * 8.0;
  if (!request.from && !request.to && !(from < to)) {
    // Only designs far outside any audible range get here; the user gave no range.
    throw design_fault("the designs give no range of frequencies to tabulate (from " + hz(from) +
                       " Hz to " + hz(to) + " Hz); give one with --from and --to");
  }
  // Reached only when the user gave at least one end, since the check above takes the case of
  // none. Written as !(from < to), the test also turns away a NaN, which from >= to would let
  // through.
  if (!(from < to)) {
    // An end that the user did not give is the designs': say so.
    throw usage_error("the range from " + hz(from) + " Hz" + (request.from ? "" : " (by default)") +
                      " to " + hz(to) + " Hz" + (request.to ? "" : " (by default)") +
                      " is empty: --from must be below --to");
  }
  const grid_range range = grid_for(from, to, request.points_per_octave);
  // The limit is checked here, before the later steps go through the rows.
  if (range.rows() > max_rows) {
    throw usage_error("the range from " + hz(from) + " Hz to " + hz(to) + " Hz gives " +
                      std::to_string(range.rows()) + " rows, more than " +
                      std::to_string(max_rows));
  }
  return range;
}

// Needs r.range to be set. A design without limits is passed over and its result.limits stays
// empty, which work_out_builds hands on as it is.
void read_limit_figures(response_results& r) {
  for (std::size_t i = 0; i < r.results.size(); ++i) {
    design_result& result = r.results[i];
    if (!result.design->limits) continue;
    result.limits = read_limits(*result.design->limits, r.range);
    if (const auto f = result.limits->not_finite_hz) {
      throw fault(i + 1, "its limits are not finite at " + hz(*f) + " Hz");
    }
  }
}

// Runs after read_limit_figures, because the vent warnings take the limits as well as the range. A
// design without a response gets neither warnings nor a build.
void work_out_builds(const response_request& request, response_results& r) {
  for (std::size_t i = 0; i < r.results.size(); ++i) {
    design_result& result = r.results[i];
    if (!result.design->model) continue;
    result.vent_warnings = vent_warnings(request, *result.design, r.range, result.limits);
    if (request.build.asked) {
      result.build = build_for(request, *result.design, i + 1);
    }
  }
}

std::string picture_title(const response_request& request) {
  const driver_params& d = request.driver;
  // The conditional below yields the flag itself, so each group sets one of the two. Two closed
  // groups still read "Closed box"; one of each kind reads "Closed and vented boxes".
  bool closed = false, vented = false;
  for (const design_group& g : request.groups)
    (g.kind == box_kind::closed ? closed : vented) = true;
  std::string title = closed && vented ? "Closed and vented boxes: "
                      : closed         ? "Closed box: "
                                       : "Vented box: ";
  if (!request.extras.name.empty()) title += request.extras.name + ", ";
  return title + "Qts " + conversation_fixed(d.qts, 3) + ", Vas " + conversation_fixed(d.vas, 2) +
         " cu ft, Fs " + conversation_fixed(d.fs, 2) + " Hz";
}

// Unlike the table's columns, the designs here include those without a response, with an empty
// model and no -3 dB figure. The ends are the table's first and last grid points, not the
// frequencies asked for.
std::string picture(const response_request& request, const response_results& r) {
  std::vector<picture_design> designs;
  for (const design_result& result : r.results) {
    const response_design& d = *result.design;
    designs.push_back(
        {d.legend, d.model, d.limits, result.curve ? result.curve->minus_3db_hz : std::nullopt});
  }
  return picture_of(picture_title(request), grid_frequency(r.range.first, r.range.per_octave),
                    grid_frequency(r.range.last, r.range.per_octave), designs, request.panels);
}

// When the error names a directory, the message says that it is the directory that cannot be
// written, ahead of the system's reason.
response_error unwritable(const std::string& path, const file_error& e) {
  const std::string where =
      e.directory.empty() ? "" : "the directory " + quoted_path(e.directory) + " is not writable: ";
  return design_fault("cannot write " + quoted_path(path) + ": " + where + std::strerror(e.error));
}

// Uses the error number kept by the sink, since errno may have changed since the write that
// failed.
response_error unwritten(const char* what, const byte_sink& out) {
  return design_fault(std::string("cannot write ") + what +
                      " to standard output: " + std::strerror(out.write_error()));
}

// Plain CSV keeps `out` to the table alone, so its warnings go to `errors`; the text form puts its
// comment lines in `out` ahead of the table. Failed writes are not reported here: the caller asks
// out.failed() afterwards.
void write_output(const response_request& request, const response_results& r, byte_sink& out,
                  byte_sink& errors) {
  switch (request.format) {
    case output_format::text:
      out.write(comment_lines(request, r));
      write_table(r.range, r.columns, table_style::csv, out);
      break;
    case output_format::csv:
      write_warnings(r, errors);
      write_table(r.range, r.columns, table_style::csv, out);
      break;
    case output_format::json:
      write_json(request, r, out);
      break;
  }
}

}  // namespace

void write_response(const response_request& request, byte_sink& out, byte_sink& errors) {
  span_of_designs span;
  response_results r = work_out(request, span);
  r.range = range_of(request, span);
  // Every row is tried before any is written, so a value that is not finite ends the run with no
  // partial table.
  if (const auto bad = find_non_finite(r.range, r.columns)) {
    throw fault(bad->number, "its response is not finite at " + hz(bad->frequency_hz) + " Hz");
  }
  read_limit_figures(r);
  work_out_builds(request, r);
  // A path of "-" sends the picture to `out` in place of the table, whatever the format, and the
  // warnings to `errors` so that they do not mix with it.
  if (request.svg_path == "-") {
    write_warnings(r, errors);
    out.write(picture(request, r));
    if (out.failed()) throw unwritten("the picture", out);
    return;
  }
  // The picture waits beside its file until the table is out.
  file_replacement replacement;
  if (!request.svg_path.empty()) {
    // A file_error tests true when something failed. Preparing first means that a picture that
    // cannot be written stops the run before any of the table is out.
    if (const file_error e = replacement.prepare(request.svg_path, picture(request, r))) {
      throw unwritable(request.svg_path, e);
    }
  }
  write_output(request, r, out, errors);
  // Checked before the commit: if the table fails, the throw skips it and the new picture is not
  // put in place.
  if (out.failed()) throw unwritten("the table", out);
  if (const file_error e = replacement.commit()) throw unwritable(request.svg_path, e);
}

}  // namespace ovantic
