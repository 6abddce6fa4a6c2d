/*
 * Turns one request into its output: a study is worked out first, then rendered as a table with
 * comment lines, as CSV, as JSON, or as a picture alone. All the helpers read the same finished
 * results, so the picture and the table agree on range and designs. Errors of the study, of the
 * picture's file and of the output stream each become a response_error. The picture's file is
 * prepared before the table is written and committed after it, and that order must be kept.
 */
#include "response/run.h"

#include <cstring>
#include <vector>

#include "disk/atomic_file.h"
#include "engine/grid.h"
#include "engine/problems.h"
#include "engine/results.h"
#include "response/common/quoting.h"
#include "response/common/response_error.h"
#include "response/output/fixed_text.h"
#include "response/output/json_output.h"
#include "response/output/picture.h"
#include "response/output/table.h"
#include "response/output/text_output.h"
#include "response/output/words.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// The study's results, or its failure as the companion's error.
study_results results_of(const response_request& request) {
  try {
    return work_out(request.asked);
  } catch (const study_error& e) {
    // The study's error knows nothing of how the request was worded, so the request goes along to
    // phrase the message.
    failure_message m = message_of(e.what, request);
    throw response_error{m.status, std::move(m.text)};
  }
}

std::string picture_title(const response_request& request) {
  const driver_params& d = request.asked.driver.conversation;
  bool closed = false, vented = false;
  // The conditional picks which flag to set. One closed group and two vented ones set both and
  // give the plural title; with no closed group the title falls to "Vented box: ".
  for (const study_group& g : request.asked.groups) {
    (g.kind == box_kind::closed ? closed : vented) = true;
  }
  std::string title = closed && vented ? "Closed and vented boxes: "
                      : closed         ? "Closed box: "
                                       : "Vented box: ";
  if (!request.driver_name.empty()) title += request.driver_name + ", ";
  // Vas is held in cubic feet, so the other unit system goes through SI to litres: 3 cu ft prints
  // as 84.95 L.
  const std::string vas =
      request.shown.system == unit_system::conversation
          ? conversation_figure(d.vas, 2) + " cu ft"
          : fixed_text(from_si(to_si(static_cast<double>(d.vas), unit::cubic_foot), unit::litre),
                       2) +
                " L";
  return title + "Qts " + conversation_figure(d.qts, 3) + ", Vas " + vas + ", Fs " +
         conversation_figure(d.fs, 2) + " Hz";
}

// The drive as it was given: "150 W (28.98 V)", or "2.83 V".
std::string drive_text(const response_request& request) {
  std::string volts = fixed_text(request.asked.volts, 2) + " V";
  if (!request.drive_power) return volts;
  return shortest(*request.drive_power) + " W (" + volts + ")";
}

std::string picture(const response_request& request, const study_results& r) {
  std::vector<picture_design> designs;
  for (const design_result& result : r.designs) {
    // Holds a pointer into `r`, which must outlive the list. A design without a curve gets no -3
    // dB mark.
    designs.push_back({legend_of(result.d, request.shown.system), &result.d,
                       result.curve ? result.curve->minus_3db_hz : std::nullopt});
  }
  return picture_of(picture_title(request), drive_text(request),
                    grid_frequency(r.range.first, r.range.per_octave),
                    grid_frequency(r.range.last, r.range.per_octave), designs, request.panels);
}

response_error unwritable(const std::string& path, const file_error& e) {
  const std::string where =
      e.directory.empty() ? "" : "the directory " + quoted_path(e.directory) + " is not writable: ";
  return design_fault("cannot write " + quoted_path(path) + ": " + where + std::strerror(e.error));
}

response_error unwritten(const char* what, const byte_sink& out) {
  return design_fault(std::string("cannot write ") + what +
                      " to standard output: " + std::strerror(out.write_error()));
}

// The designs that have a response, whose columns the table has.
std::vector<const design*> tabulated(const study_results& r) {
  // The pointers refer into `r`, so the list is good only while the results live.
  std::vector<const design*> out;
  for (const design_result& result : r.designs) {
    if (result.d.model) out.push_back(&result.d);
  }
  return out;
}

void write_output(const response_request& request, const study_results& r, byte_sink& out,
                  byte_sink& errors) {
  switch (request.format) {
    case output_format::text:
      out.write(comment_lines(request, r));
      write_table(r.range, tabulated(r), table_style::csv, out);
      break;
    case output_format::csv:
      // CSV has no comment lines, so the warnings go to `errors`, ahead of the table.
      write_warnings(request, r, errors);
      write_table(r.range, tabulated(r), table_style::csv, out);
      break;
    case output_format::json:
      write_json(request, r, out);
      break;
  }
}

}  // namespace

void write_response(const response_request& request, byte_sink& out, byte_sink& errors) {
  const study_results r = results_of(request);
  // Tested before the file branch, which would otherwise take "-" as a path.
  if (request.svg_path == "-") {
    write_warnings(request, r, errors);
    out.write(picture(request, r));
    if (out.failed()) throw unwritten("the picture", out);
    return;
  }
  // The picture waits beside its file until the table is out.
  file_replacement replacement;
  if (!request.svg_path.empty()) {
    // A file_error that tests true is a failure. Preparing here reports an unwritable path before
    // any output has gone out.
    if (const file_error e = replacement.prepare(request.svg_path, picture(request, r))) {
      throw unwritable(request.svg_path, e);
    }
  }
  write_output(request, r, out, errors);
  // Throwing here skips the commit, so a table cut short never comes with a new picture.
  if (out.failed()) throw unwritten("the table", out);
  if (const file_error e = replacement.commit()) throw unwritable(request.svg_path, e);
}

}  // namespace ovantic
