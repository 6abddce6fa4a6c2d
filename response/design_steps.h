// The steps that every kind of design shares: its calculation run by the conversation's
// arithmetic with every fault caught, its report written as the conversation writes one,
// and the checks of its figures.
#ifndef OVANTIC_RESPONSE_DESIGN_STEPS_H_
#define OVANTIC_RESPONSE_DESIGN_STEPS_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "response/fixed_text.h"
#include "response/response_error.h"
#include "shell/arithmetic.h"
#include "shell/byte_stream.h"

namespace ovantic {

// The shortest text that reads back as `value`: a value as typed, or a limit, in a message.
std::string shortest(float value);

inline double wide(float value) {
  return static_cast<double>(value);
}

// A report being built, written to as the conversation writes to its console, each of its
// lines a comment of the table.
struct report_text {
  std::string text;
  void line_start() { text += "# "; }
  void write(std::string_view part) { text += part; }
  void write_number(float value, int decimals) { text += conversation_fixed(value, decimals); }
};

// "an invalid operation", "a division by zero", "an overflow".
const char* condition_name(fp_condition c);

// Runs one design's calculation. An arithmetic fault, or a domain message of sqrt, pow or
// log10 (whose substitute result would stand in the figures), ends the run as a fault of
// that design, named by `what`.
template <typename calculation>
auto calculate(const std::string& what, calculation calc) {
  string_sink messages;
  diagnostics_scope scope(messages);
  try {
    auto result = calc();
    if (!messages.text.empty()) {
      throw design_fault(what + ": " + messages.text.substr(0, messages.text.find('\n')));
    }
    return result;
  } catch (const arithmetic_fault& fault) {
    throw design_fault(what + ": the calculation meets " + condition_name(fault.condition));
  }
}

// Whether every figure that the response is drawn from is finite and above zero.
bool all_positive(std::initializer_list<float> figures);

// The warning of a design whose figures give no response.
inline constexpr const char* out_of_range = "its figures are out of range for a response";

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_DESIGN_STEPS_H_
