#include "closed_box/closed_box_dialogue.h"

#include "shell/console.h"

namespace ovantic {

void closed_box_dialogue(console& con) { wait_for_return(con); }

}  // namespace ovantic
