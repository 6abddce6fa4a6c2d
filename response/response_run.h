// One run of the companion after its command line is read: the designs, the figures read off
// their curves, the range of the table, the picture and the table itself.
#ifndef OVANTIC_RESPONSE_RESPONSE_RUN_H_
#define OVANTIC_RESPONSE_RESPONSE_RUN_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "response/response_design.h"
#include "shell/byte_stream.h"

namespace ovantic {

inline constexpr long long max_rows = 100000;

// Works out everything the request asks for, then writes the picture (when asked for) and
// the table to `out`. Nothing is written before every check has passed: a response_error
// leaves `out` and the picture's file untouched.
void write_response(const response_request& request, byte_sink& out);

// Replaces the file at `path` with `data`: written under a temporary name in the same
// directory and renamed over it, so that no reader ever sees half a file; a file replaced
// keeps its permissions. A link is followed to the file it names. A path that names no
// regular file (a pipe, a device such as /dev/stdout) is written as it is. Throws a
// design-fault response_error naming the path and the reason when that fails.
void replace_file(const std::string& path, std::string_view data);

// Standard output as the companion writes it: every byte or an error to report.
class checked_fd_sink final : public byte_sink {
 public:
  explicit checked_fd_sink(int fd) : fd_(fd) {}
  using byte_sink::write;
  void write(const char* data, std::size_t size) override;
  // Some write failed (a closed pipe, a full disk).
  bool failed() const { return failed_; }

 private:
  int fd_;
  bool failed_ = false;
};

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_RESPONSE_RUN_H_
