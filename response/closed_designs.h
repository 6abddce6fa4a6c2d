// Closed-box designs: the conversation's chains for a wanted Qtc or volume, their reports,
// and what a box that cannot be built is told.
#ifndef OVANTIC_RESPONSE_CLOSED_DESIGNS_H_
#define OVANTIC_RESPONSE_CLOSED_DESIGNS_H_

#include <string>

#include "response/design.h"
#include "response/request.h"

namespace ovantic {

// The closed design `wanted` (by Qtc or volume) of `request` in `group`, named `what` ("design 2")
// in its report and messages. Throws a usage error for a Qtc at the box's loss Q, where the chain
// would divide by zero, and a design fault where the conversation would stop.
response_design closed_design_for(const response_request& request, const design_group& group,
                                  const design_request& wanted, const std::string& what);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_CLOSED_DESIGNS_H_
