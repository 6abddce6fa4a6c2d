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

}  // namespace ovantic

#endif  // OVANTIC_SHELL_DRIVER_PARAMS_H_
