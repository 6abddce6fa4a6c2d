// Vented-box designs: the conversation's alignment, its designs for a volume or a cut-off
// frequency, the classical alignments by name, their reports, vents and warnings.
#ifndef OVANTIC_RESPONSE_VENTED_DESIGNS_H_
#define OVANTIC_RESPONSE_VENTED_DESIGNS_H_

#include <string>
#include <vector>

#include "response/design.h"
#include "response/request.h"

namespace ovantic {

// The conversation's own alignment for the request's driver in `group`, named `what` ("design 1").
response_design vented_alignment_design(const response_request& request, const design_group& group,
                                        const std::string& what);

// The vented design `wanted` (by volume or cut-off frequency) of `request`.
response_design vented_design_for(const response_request& request, const design_group& group,
                                  const design_request& wanted, const std::string& what);

// The box of classical alignment `a` for the request's driver and Ql: its volume Vas/alpha
// and its tuning h Fs, with the conversation's figures for that volume. Throws a usage error,
// with the Qts the alignment needs and those that exist for this driver, where it does not
// exist.
response_design aligned_design(const response_request& request, const design_group& group,
                               alignment a, const std::string& what);

// Every classical alignment that exists for the request's driver and Ql, in the order of
// all_alignments.
std::vector<alignment> alignments_for_group(const response_request& request,
                                            const design_group& group);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_VENTED_DESIGNS_H_
