/*
 * Runs the search once and sends its one report to the writers that the request calls for, so
 * table and picture show the same result. A picture path of "-" ends the run early; otherwise the
 * order is prepare the picture, write the table, check the sink, commit. A failed step throws at
 * once, and the steps after it do not run.
 */
#include "response/search_run.h"

#include <cstring>
#include <string>

#include "disk/atomic_file.h"
#include "response/common/program.h"
#include "response/common/quoting.h"
#include "response/common/response_error.h"
#include "response/output/search_output.h"
#include "response/output/search_picture.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// The clause about the directory appears only when the error names one; the system's text for its
// errno follows in either case.
response_error unwritable(const std::string& path, const file_error& e) {
  const std::string where =
      e.directory.empty() ? "" : "the directory " + quoted_path(e.directory) + " is not writable: ";
  return design_fault("cannot write " + quoted_path(path) + ": " + where + std::strerror(e.error));
}

// Call it only once `out` has failed: the reason is the errno that the sink kept.
response_error unwritten(const char* what, const byte_sink& out) {
  return design_fault(std::string("cannot write ") + what +
                      " to standard output: " + std::strerror(out.write_error()));
}

// The notes, where the output has no comment lines for them.
void write_notes(const search_request& request, byte_sink& errors) {
  for (const std::string& note : request.notes) {
    errors.write(std::string(program_name) + ": note: " + note + "\n");
  }
}

}  // namespace

void write_search(const search_request& request, byte_sink& out, byte_sink& errors) {
  const search_report report = report_for(request.asked, request.bounds);
  if (request.svg_path == "-") {
    write_notes(request, errors);
    out.write(search_svg(request, report));
    if (out.failed()) throw unwritten("the picture", out);
    return;
  }
  // The picture waits beside its file until the table is out.
  file_replacement replacement;
  // Prepared before the table's first byte, so that a path that cannot be written stops the run
  // with nothing on `out`.
  if (!request.svg_path.empty()) {
    if (const file_error e = replacement.prepare(request.svg_path, search_svg(request, report))) {
      throw unwritable(request.svg_path, e);
    }
  }
  switch (request.format) {
    case output_format::text:
      out.write(search_comment_lines(request, report));
      out.write(search_table(report.result.front));
      break;
    case output_format::csv:
      write_notes(request, errors);
      out.write(search_table(report.result.front));
      break;
    case output_format::json:
      out.write(search_json(request, report));
      break;
  }
  if (out.failed()) throw unwritten("the table", out);
  // Reached only when the sink reports no failure, and also when no picture was asked for and
  // nothing was prepared.
  if (const file_error e = replacement.commit()) throw unwritable(request.svg_path, e);
}

}  // namespace ovantic
