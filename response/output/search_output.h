// What `optimise` writes: the front as a CSV table, the text format's '# ' lines before it
// (the picks, the alignments placed on the front, what binds), and the JSON document.
#ifndef OVANTIC_RESPONSE_OUTPUT_SEARCH_OUTPUT_H_
#define OVANTIC_RESPONSE_OUTPUT_SEARCH_OUTPUT_H_

#include <string>
#include <vector>

#include "engine/search_report.h"
#include "response/common/search_request.h"

namespace ovantic {

// The CSV table of `front`: a header row and one row per design.
std::string search_table(const std::vector<searched_design>& front);

// The text format's comment lines, each beginning "# ".
std::string search_comment_lines(const search_request& request, const search_report& report);

// The JSON document of the report.
std::string search_json(const search_request& request, const search_report& report);

// The command line of the companion that gives design `d` with its cut list: the run's own
// options as given, then the subcommand and the design's options, each word quoted for a
// shell where it needs it.
std::string design_command(const search_request& request, const searched_design& d);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_SEARCH_OUTPUT_H_
