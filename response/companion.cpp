#include "response/companion.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "response/command_line/command_line.h"
#include "response/common/response_error.h"
#include "response/run.h"
#include "response/search_run.h"
#include "shell/fd_stream.h"

namespace ovantic {
namespace {

constexpr const char* hint = "Try 'ovantic-response --help' for more information.\n";

void report(fd_sink& errors, const std::string& message) {
  errors.write(std::string(program_name) + ": " + message + "\n");
}

int run(int argc, const char* const* argv, fd_sink& out, fd_sink& errors) {
  try {
    const command_line line = read_command_line(argc, argv);
    if (line.search) {
      write_search(*line.search, out, errors);
      return 0;
    }
    if (!line.request) {
      out.write(line.text);
      if (out.failed()) {
        throw design_fault(std::string("cannot write to standard output: ") +
                           std::strerror(out.write_error()));
      }
      return 0;
    }
    write_response(*line.request, out, errors);
    return 0;
  } catch (const response_error& e) {
    // A reader that has gone wants no more, and no word about it either.
    if (out.write_error() == EPIPE) return status_design_fault;
    report(errors, e.message);
    if (e.status == status_usage) errors.write(hint);
    return e.status;
  }
}

}  // namespace

int run_companion(int argc, const char* const* argv, fd_sink& out, fd_sink& errors) {
  try {
    return run(argc, argv, out, errors);
  } catch (const std::bad_alloc&) {
    report(errors, "out of memory");
    return status_design_fault;
  } catch (const std::exception& e) {
    // Nothing else is thrown that the run does not turn into its message; should anything be,
    // it still ends in one line.
    report(errors, e.what());
    return status_design_fault;
  }
}

}  // namespace ovantic
