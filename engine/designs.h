// The designs that a study asks for, worked out by the conversation's own calculations, so
// that their figures agree with it to the last digit.
#ifndef OVANTIC_ENGINE_DESIGNS_H_
#define OVANTIC_ENGINE_DESIGNS_H_

#include <vector>

#include "engine/design.h"
#include "engine/study.h"

namespace ovantic {

// The designs of the study, in order, numbered from 1. A box that cannot be built (a negative
// volume, a Qtc no box gives) keeps its figures, as the conversation prints them, and gets a
// warning and no response. Throws a study_error for too many designs or none in a closed
// group, for an alignment that does not exist, for a Qtc at either end of those that boxes
// give, and for a design whose calculation meets an arithmetic fault or a domain error, where
// the conversation would stop.
std::vector<design> make_designs(const study& s);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_DESIGNS_H_
