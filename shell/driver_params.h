// The driver data that both designs collect and keep unchanged, and that the calculations
// and the companion take as one record.
#ifndef OVANTIC_SHELL_DRIVER_PARAMS_H_
#define OVANTIC_SHELL_DRIVER_PARAMS_H_

#include "shell/word.h"

namespace ovantic {

// Quantities not yet read hold 0; a reply that is no number keeps the value in force.
struct driver_params {
  word name;  // at most 21 bytes
  float qts = 0.0f;
  float vas = 0.0f;  // cubic feet
  float fs = 0.0f;   // hertz
};

}  // namespace ovantic

#endif  // OVANTIC_SHELL_DRIVER_PARAMS_H_
