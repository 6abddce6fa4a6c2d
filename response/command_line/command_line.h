// The companion's command line: its options declared, and read into a request.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_COMMAND_LINE_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_COMMAND_LINE_H_

#include <optional>
#include <string>

#include "response/common/program.h"
#include "response/common/request.h"
#include "response/common/search_request.h"

namespace ovantic {

// What a command line asks for: a run of closed and vented designs, a search, or a text
// for standard output (the help, the version) and nothing else.
struct command_line {
  std::optional<response_request> request;
  std::optional<search_request> search;
  std::string text;
};

// Reads the command line. Throws a usage error for one that asks for nothing or for
// something wrong, its message naming the option and the value.
command_line read_command_line(int argc, const char* const* argv);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_COMMAND_LINE_H_
