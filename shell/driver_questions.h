// The questions that collect the driver data, the same for both designs.
#ifndef OVANTIC_SHELL_DRIVER_QUESTIONS_H_
#define OVANTIC_SHELL_DRIVER_QUESTIONS_H_

#include "shell/driver_params.h"

namespace ovantic {

class console;

// Asks for the driver's name, Qts, Vas and Fs, in this order. `check_qts`, when given, runs
// between the Qts and the Vas questions and may ask for Qts again. The end of input ends the
// program (the reply reads throw program_end).
driver_params ask_driver(console& con, void (*check_qts)(console& con, float& qts) = nullptr);

}  // namespace ovantic

#endif  // OVANTIC_SHELL_DRIVER_QUESTIONS_H_
