// The driver data that both designs ask for, in the same order, and keep unchanged.
#ifndef OVANTIC_SHELL_DRIVER_PARAMS_H_
#define OVANTIC_SHELL_DRIVER_PARAMS_H_

#include "shell/console.h"

namespace ovantic {

// Quantities not yet read hold 0; a reply that is no number keeps the value in force.
struct driver_params {
  word name;  // at most 21 bytes
  float qts = 0.0f;
  float vas = 0.0f;  // cubic feet
  float fs = 0.0f;   // hertz
};

// Asks for the driver's name, Qts, Vas and Fs, in this order. `check_qts`, when given, runs
// between the Qts and the Vas questions and may ask for Qts again. The end of input ends the
// program (the reply reads throw program_end).
driver_params ask_driver(console& con, void (*check_qts)(console& con, float& qts) = nullptr);

}  // namespace ovantic

#endif  // OVANTIC_SHELL_DRIVER_PARAMS_H_
