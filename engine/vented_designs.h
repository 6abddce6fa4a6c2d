// Vented-box designs: the conversation's alignment, its designs for a volume or a cut-off
// frequency, the classical alignments by name, their vents and warnings.
#ifndef OVANTIC_ENGINE_VENTED_DESIGNS_H_
#define OVANTIC_ENGINE_VENTED_DESIGNS_H_

#include <cstddef>
#include <vector>

#include "engine/design.h"
#include "engine/study.h"

namespace ovantic {

// The conversation's own alignment for the study's driver in `group`, number `number`.
design vented_alignment_design(const study& s, const study_group& group, std::size_t number);

// The vented design `wanted` (by volume or cut-off frequency) of `s`.
design vented_design_for(const study& s, const study_group& group, const design_request& wanted,
                         std::size_t number);

// The box of classical alignment `a` for the study's driver and Ql: its volume Vas/alpha and
// its tuning h Fs, with the conversation's figures for that volume. Throws a study_error, with
// the Qts the alignment needs and those that exist for this driver, where it does not exist.
design aligned_design(const study& s, const study_group& group, alignment a, std::size_t number);

// Every classical alignment that exists for the study's driver and the group's Ql, in the
// order of all_alignments.
std::vector<alignment> alignments_for_group(const study& s, const study_group& group);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_VENTED_DESIGNS_H_
