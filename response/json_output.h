// The companion's output as one JSON document: the driver, each design's figures, warnings
// and curve figures, the columns and the rows.
#ifndef OVANTIC_RESPONSE_JSON_OUTPUT_H_
#define OVANTIC_RESPONSE_JSON_OUTPUT_H_

#include <optional>
#include <span>

#include "response/curve_figures.h"
#include "response/designs.h"
#include "response/grid.h"
#include "response/request.h"
#include "response/table.h"

namespace ovantic {

class byte_sink;

// One design and what its curve shows; no figures for a design without a response.
struct design_result {
  const response_design* design;
  std::optional<curve_figures> curve;
};

// Writes the document for `request`: its object's members "program", "version", "driver",
// "designs", "columns" and "rows", the rows written as the table writes them, so that every
// number has the digits it has in the CSV table.
void write_json(const response_request& request, std::span<const design_result> designs,
                const grid_range& range, std::span<const table_design> columns, byte_sink& out);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_JSON_OUTPUT_H_
