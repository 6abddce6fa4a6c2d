// Everything a run works out before it writes: the designs, the figures read off their
// curves and limits, the table's range and columns.
#ifndef OVANTIC_RESPONSE_RESULTS_H_
#define OVANTIC_RESPONSE_RESULTS_H_

#include <optional>
#include <vector>

#include "response/build_figures.h"
#include "response/curve_figures.h"
#include "response/designs.h"
#include "response/grid.h"
#include "response/limit_figures.h"
#include "response/table.h"

namespace ovantic {

// One design and what its curve and its limits show; no figures for a design without a
// response, no limit figures for one whose driver's parameters allow none.
struct design_result {
  const response_design* design;
  std::optional<curve_figures> curve;
  std::optional<limit_figures> limits;
  std::optional<design_build> build;
  std::vector<std::string> vent_warnings;  // once the range and the limits are known
};

struct response_results {
  std::vector<response_design> designs;
  std::vector<design_result> results;  // one a design, in order
  std::vector<table_design> columns;   // the designs that have a response
  grid_range range;
};

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_RESULTS_H_
