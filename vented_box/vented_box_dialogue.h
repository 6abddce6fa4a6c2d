// The vented-box conversation: the first design, changes of Vb and F3, vent diameters and the
// final report.
#ifndef OVANTIC_VENTED_BOX_VENTED_BOX_DIALOGUE_H_
#define OVANTIC_VENTED_BOX_VENTED_BOX_DIALOGUE_H_

namespace ovantic {

class console;

// Runs the conversation on `con` and returns after the return pause.
void vented_box_dialogue(console& con);

}  // namespace ovantic

#endif  // OVANTIC_VENTED_BOX_VENTED_BOX_DIALOGUE_H_
