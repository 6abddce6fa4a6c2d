// The picture of a search: the front as gross volume against F3, each design coloured by its
// maximum output, the picks and the alignments labelled and what lies outside the bounds
// shaded; and below it output against F3 for the designs near three picks' volumes.
#ifndef OVANTIC_RESPONSE_OUTPUT_SEARCH_PICTURE_H_
#define OVANTIC_RESPONSE_OUTPUT_SEARCH_PICTURE_H_

#include <string>

#include "engine/search_report.h"
#include "response/common/search_request.h"

namespace ovantic {

// A standalone SVG document of `report`.
std::string search_svg(const search_request& request, const search_report& report);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_SEARCH_PICTURE_H_
