// A design's chain and a level wanted in the JSON document: each stage with its defining
// figures and its digital biquads, what the chain costs and where it takes the limits, the
// loudest flat input; where a level wanted is beyond the ceiling or the power limit.
#ifndef OVANTIC_RESPONSE_OUTPUT_EQ_JSON_H_
#define OVANTIC_RESPONSE_OUTPUT_EQ_JSON_H_

#include <nlohmann/json.hpp>

#include "engine/results.h"
#include "response/common/request.h"

namespace ovantic {

// The design's "eq" member: null where it has no chain.
nlohmann::ordered_json eq_json(const design_result& r, const response_request& request);

// The design's "target" member: null without a level wanted or the maximum level's figures.
nlohmann::ordered_json target_json(const design_result& r);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_EQ_JSON_H_
