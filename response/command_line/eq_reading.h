// The --eq items of a group read into the stages of its chain.
//
//   lt:FP,QP or lt:F0,Q0,FP,QP          the closed-box transform
//   hp:FC[,order=1..4][,kind=bw|lr][,q=Q] and lp:...   high-pass, low-pass
//   shelf:F0,DB[,slope=S|q=Q]           a low shelf
//   peq:F0,DB,q=Q|bw=OCT                a peaking band
//   gain:DB                             a flat gain
//
// A frequency is in hertz (a bare number, or with Hz); in a vented group and in optimise
// also a multiple of the design's Fb ("0.8fb").
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_EQ_READING_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_EQ_READING_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/eq.h"

namespace ovantic {

// The most stages a group's chain holds: well beyond any real chain, and bounding the work
// of each row.
inline constexpr std::size_t max_eq_stages = 16;

// Where a chain is given: which figures its stages may stand on.
enum class eq_place { closed, vented, search };

// The stage of one item. Throws a usage error that names the --eq item and what it takes.
eq_stage eq_stage_of(std::string_view item, eq_place place);

// The stages of a group's --eq texts, in the order given, each text one item (its commas
// separate the item's own figures).
std::vector<eq_stage> eq_stages_of(const std::vector<std::string>& texts, eq_place place);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_EQ_READING_H_
