// The companion's command line: its options declared, and read into a request.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_COMMAND_LINE_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_COMMAND_LINE_H_

#include <optional>
#include <string>

#include "response/common/request.h"

namespace ovantic {

inline constexpr const char* program_name = "ovantic-response";

// What a command line asks for: a run, or a text for standard output (the help, the
// version) and nothing else.
struct command_line {
  std::optional<response_request> request;
  std::string text;
};

// Reads the command line. Throws a usage error for one that asks for nothing or for
// something wrong, its message naming the option and the value.
command_line read_command_line(int argc, const char* const* argv);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_COMMAND_LINE_H_
