#include "response/companion.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "response/command_line/command_line.h"
#include "response/common/response_error.h"
#include "response/run.h"
#include "response/search_run.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

constexpr const char* hint = "Try 'ovantic-response --help' for more information.\n";

void report(byte_sink& errors, const std::string& message) {
  errors.write(std::string(program_name) + ": " + message + "\n");
}

int run(int argc, const char* const* argv, byte_sink& out, byte_sink& errors) {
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

// Memory set aside before any other static object is made, and given back when an allocation
// first fails, so that the exception that reports the failure, and its message, can still be
// made. With the address space nearly full from the start, the runtime may have had no room
// for its own emergency pool, and a failure, even in the libraries' static objects before
// the run, could then not be thrown at all.
class memory_reserve {
 public:
  memory_reserve() {
    block_ = std::malloc(size);
    if (block_ == nullptr) {
      constexpr std::string_view message = "ovantic-response: out of memory\n";
      [[maybe_unused]] const ssize_t written = ::write(2, message.data(), message.size());
      std::_Exit(status_design_fault);
    }
    std::set_new_handler(release);
  }
  memory_reserve(const memory_reserve&) = delete;
  memory_reserve& operator=(const memory_reserve&) = delete;
  ~memory_reserve() { release(); }

 private:
  static constexpr std::size_t size = std::size_t{256} * 1024;
  static void release() {
    std::free(block_);
    block_ = nullptr;
    std::set_new_handler(nullptr);  // the next failure throws
  }
  static inline void* block_ = nullptr;
};

__attribute__((init_priority(101))) memory_reserve reserve;

}  // namespace

int run_companion(int argc, const char* const* argv, byte_sink& out, byte_sink& errors) {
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
