// The conversation's calculations run for the engine: every arithmetic fault and every
// domain message caught, where the conversation would stop, and turned into the study's error.
#ifndef OVANTIC_ENGINE_CALCULATION_H_
#define OVANTIC_ENGINE_CALCULATION_H_

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/problems.h"
#include "shell/arithmetic.h"

namespace ovantic {

// Runs one calculation, `step`, of design number `design`. An arithmetic fault, or a domain
// message of sqrt, pow or log10 (whose substitute result would stand in the figures), throws a
// study_error with a calculation_fault.
template <typename calculation>
auto calculate(std::size_t design, calculation_step step, calculation calc) {
  diagnostics_capture messages;
  try {
    auto result = calc();
    if (!messages.text.empty()) {
      throw study_error{failure::calculation_fault{
          design, step, std::nullopt, messages.text.substr(0, messages.text.find('\n'))}};
    }
    return result;
  } catch (const arithmetic_fault& fault) {
    throw study_error{failure::calculation_fault{design, step, fault.condition, {}}};
  }
}

inline double wide(float value) {
  return static_cast<double>(value);
}

// Whether every figure that a response is drawn from is finite and above zero.
inline bool all_positive(std::initializer_list<float> figures) {
  for (const float f : figures) {
    if (!(f > 0.0f) || !std::isfinite(f)) return false;
  }
  return true;
}

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_CALCULATION_H_
