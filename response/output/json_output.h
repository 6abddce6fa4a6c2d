// The companion's output as one JSON document: the driver, each design's figures, warnings
// and curve figures, the columns and the rows.
#ifndef OVANTIC_RESPONSE_OUTPUT_JSON_OUTPUT_H_
#define OVANTIC_RESPONSE_OUTPUT_JSON_OUTPUT_H_

#include "engine/results.h"
#include "response/common/request.h"

namespace ovantic {

class byte_sink;

// Writes the document for `request`: its object's members "program", "version", "driver",
// "designs", "columns" and "rows", the rows written as the table writes them, so that every
// number has the digits it has in the CSV table.
void write_json(const response_request& request, const study_results& results, byte_sink& out);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_JSON_OUTPUT_H_
