// How a run of the companion fails: an exit status and one message.
#ifndef OVANTIC_RESPONSE_COMMON_RESPONSE_ERROR_H_
#define OVANTIC_RESPONSE_COMMON_RESPONSE_ERROR_H_

#include <string>
#include <utility>

namespace ovantic {

// Exit statuses of the companion.
inline constexpr int status_design_fault = 1;  // a design met an arithmetic fault; I/O failed
inline constexpr int status_usage = 2;         // the command line asks for something wrong

// Thrown for anything that ends a run before its output: the message names what is wrong
// and which value, without the program's name.
struct response_error {
  int status;
  std::string message;
};

inline response_error usage_error(std::string message) {
  return {status_usage, std::move(message)};
}
inline response_error design_fault(std::string message) {
  return {status_design_fault, std::move(message)};
}

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMON_RESPONSE_ERROR_H_
