// The '# ' lines of a design's chain and of a level wanted: each stage with the figures that
// define it, what the chain costs and what it does to the limits, the loudest flat input,
// and where the level wanted is out of reach or asks for more than the power limit.
#ifndef OVANTIC_RESPONSE_OUTPUT_EQ_TEXT_H_
#define OVANTIC_RESPONSE_OUTPUT_EQ_TEXT_H_

#include <string>

#include "engine/eq.h"
#include "engine/grid.h"
#include "engine/results.h"
#include "response/common/request.h"

namespace ovantic {

// A stage in words, with its defining figures: "high-pass, 4th-order Butterworth at 27.08
// Hz (0.8 Fb): -3.01 dB there".
std::string stage_text(const resolved_stage& stage);

// A value of a component with its unit and an SI prefix, to 4 significant digits:
// "3.741 kohm", "470.0 nF".
std::string component_text(double value, const char* unit);

// The lines of design `r`'s chain and of a level wanted; nothing where it has neither.
std::string eq_lines(const response_request& request, const design_result& r,
                     const grid_range& range);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_EQ_TEXT_H_
