// Closed-box designs: the conversation's chains for a wanted Qtc or volume, and what a box
// that cannot be built is told.
#ifndef OVANTIC_ENGINE_CLOSED_DESIGNS_H_
#define OVANTIC_ENGINE_CLOSED_DESIGNS_H_

#include <cstddef>

#include "engine/design.h"
#include "engine/study.h"

namespace ovantic {

// The closed design `wanted` (by Qtc or volume) of `s` in `group`, number `number`. Throws a
// study_error for a Qtc at either end of those that boxes give, where the chain would divide
// by zero, and for a calculation fault where the conversation would stop.
design closed_design_for(const study& s, const study_group& group, const design_request& wanted,
                         std::size_t number);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_CLOSED_DESIGNS_H_
