// The closed-box conversation: driver data once, then designs until one is accepted.
#ifndef OVANTIC_CLOSED_BOX_CLOSED_BOX_DIALOGUE_H_
#define OVANTIC_CLOSED_BOX_CLOSED_BOX_DIALOGUE_H_

namespace ovantic {

class console;

// Runs the conversation on `con` and returns after the return pause. A design choice other
// than 1 or 2 ends the program (throws program_end with exit_halted).
void closed_box_dialogue(console& con);

}  // namespace ovantic

#endif  // OVANTIC_CLOSED_BOX_CLOSED_BOX_DIALOGUE_H_
