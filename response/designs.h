// The designs that the companion is asked for, worked out by the conversation's own
// calculations, so that their figures agree with it to the last digit.
#ifndef OVANTIC_RESPONSE_DESIGNS_H_
#define OVANTIC_RESPONSE_DESIGNS_H_

#include <vector>

#include "response/design.h"
#include "response/request.h"

namespace ovantic {

// The designs of the request, in order. A box that cannot be built (a negative volume, a
// Qtc no box gives) keeps its figures, as the conversation prints them, and gets a warning
// and no response. Throws a usage error for too many designs or none, and a design fault
// for a design whose calculation meets an arithmetic fault or a domain error, where the
// conversation would stop.
std::vector<response_design> make_designs(const response_request& request);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_DESIGNS_H_
