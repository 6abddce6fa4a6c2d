/*
 * Words the numbers and arithmetic faults that messages quote, and checks that figures can be
 * used.
 */
#include "response/design_steps.h"

#include <charconv>
#include <cmath>

namespace ovantic {

std::string shortest(float value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

const char* condition_name(fp_condition c) {
  switch (c) {
    case fp_condition::invalid_operation:
      return "an invalid operation";
    case fp_condition::division_by_zero:
      return "a division by zero";
    case fp_condition::overflow:
      return "an overflow";
  }
  return "an arithmetic fault";
}

bool all_positive(std::initializer_list<float> figures) {
  for (const float f : figures) {
    // The negated comparison already rejects NaN along with zero and negatives, which leaves
    // positive infinity to isfinite.
    if (!(f > 0.0f) || !std::isfinite(f)) return false;
  }
  return true;
}

}  // namespace ovantic
