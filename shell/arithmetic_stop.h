// The arithmetic stop: how the program ends at the first arithmetic fault of a calculation.
#ifndef OVANTIC_SHELL_ARITHMETIC_STOP_H_
#define OVANTIC_SHELL_ARITHMETIC_STOP_H_

#include "shell/arithmetic.h"

namespace ovantic {

class byte_sink;

// Writes the stop message for `condition` to `errors` and yields the exit status that goes
// with it (129, 131 or 132). The caller delivers pending output and ends the program.
int arithmetic_stop(fp_condition condition, byte_sink& errors);

}  // namespace ovantic

#endif  // OVANTIC_SHELL_ARITHMETIC_STOP_H_
