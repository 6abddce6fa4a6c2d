// The closed-box conversation: driver data once, then designs until one is accepted.
#ifndef OVANTIC_CLOSED_BOX_CLOSED_BOX_DIALOGUE_H_
#define OVANTIC_CLOSED_BOX_CLOSED_BOX_DIALOGUE_H_

#include <string_view>

namespace ovantic {

class console;
struct closed_box_design;

// Runs the conversation on `con` and returns after the return pause. A design choice other
// than 1 or 2 ends the program (throws program_end with exit_halted); so does the end of
// input (exit_input_ended), since no design could be accepted after it.
void closed_box_dialogue(console& con);

// Writes the six report lines of `design` for the driver `name`, which is never cut.
void print_closed_box_report(console& con, const closed_box_design& design, std::string_view name);

}  // namespace ovantic

#endif  // OVANTIC_CLOSED_BOX_CLOSED_BOX_DIALOGUE_H_
