// The text format's comment lines, which come before its CSV table: each design's report,
// warnings and figures, the driver's, and which columns belong to which design.
#ifndef OVANTIC_RESPONSE_OUTPUT_TEXT_OUTPUT_H_
#define OVANTIC_RESPONSE_OUTPUT_TEXT_OUTPUT_H_

#include <string>

#include "engine/results.h"
#include "response/common/request.h"

namespace ovantic {

class byte_sink;

// Every '# ' line of the text format, in order.
std::string comment_lines(const response_request& request, const study_results& results);

// The request's notes and the designs' warnings, one line each behind the program's name, for
// a format that has no comment lines.
void write_warnings(const response_request& request, const study_results& results,
                    byte_sink& errors);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_TEXT_OUTPUT_H_
