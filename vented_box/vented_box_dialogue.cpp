#include "vented_box/vented_box_dialogue.h"

#include "shell/console.h"

namespace ovantic {

void vented_box_dialogue(console& con) { wait_for_return(con); }

}  // namespace ovantic
