// The vented-box conversation: the first design, changes of Vb and F3, vent diameters and the
// final report.
#ifndef OVANTIC_VENTED_BOX_VENTED_BOX_DIALOGUE_H_
#define OVANTIC_VENTED_BOX_VENTED_BOX_DIALOGUE_H_

namespace ovantic {

class console;
struct driver_params;
struct vented_design;

// Runs the conversation on `con` and returns after the return pause. The end of input inside
// it ends the program (the reply reads throw program_end); an arithmetic fault in a design
// pass propagates before anything of that pass is written.
void vented_box_dialogue(console& con);

// Writes the nine lines of the design report, from "Driver:" to "Ripple:". Qts is not shown.
void print_vented_report(console& con, const driver_params& driver, const vented_design& design);

// Writes the design report followed by the line "Vent Length: ... in".
void print_vented_final_report(console& con, const driver_params& driver,
                               const vented_design& design, float vent_length);

}  // namespace ovantic

#endif  // OVANTIC_VENTED_BOX_VENTED_BOX_DIALOGUE_H_
