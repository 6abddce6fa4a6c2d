// The designs that the companion is asked for, worked out by the conversation's own
// calculations, so that their figures agree with it to the last digit.
#ifndef OVANTIC_RESPONSE_DESIGNS_H_
#define OVANTIC_RESPONSE_DESIGNS_H_

#include <string>
#include <vector>

#include "acoustics/transfer.h"
#include "response/request.h"

namespace ovantic {

struct response_design {
  std::string legend;  // names the design by its figures: "Qtc 0.707, Vb 1.23 cu ft"
  std::string report;  // the design's title and report lines, each behind "# "
  high_pass model;
  double f3_hz;   // the design's own F3 figure
  double top_hz;  // the highest of Fs and the design's Fc or Fb
};

// The designs of the request, in order. Throws a usage error for a request that no box can
// meet (too many designs; a Qtc that no box volume gives) and a design fault for a design
// whose calculation meets an arithmetic fault or a domain error.
std::vector<response_design> make_designs(const response_request& request);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_DESIGNS_H_
