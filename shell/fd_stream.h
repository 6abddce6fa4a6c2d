// Byte sources and sinks on file descriptors: standard input, output and error of the real
// programs.
#ifndef OVANTIC_SHELL_FD_STREAM_H_
#define OVANTIC_SHELL_FD_STREAM_H_

#include <cstddef>

#include "shell/byte_stream.h"

namespace ovantic {

// Writes all of `data` to `fd`, going on after a partial write or an interruption and
// waiting on a descriptor that whoever started the program left non-blocking; false when
// the descriptor takes no more (a closed pipe, a full disk), with errno saying why (EIO
// when the descriptor took nothing and gave no reason).
bool write_all(int fd, const char* data, std::size_t size);

// A file descriptor as source or sink (standard input, output and error). Both wait on a
// descriptor that whoever started the program left non-blocking.
class fd_source final : public byte_source {
 public:
  explicit fd_source(int fd) : fd_(fd) {}
  std::size_t read(char* buffer, std::size_t capacity) override;
  bool ready() override;
  void give_back(std::size_t unread) override;

 private:
  int fd_;
};

// After a failed write (a closed pipe, a full disk) the sink drops the rest.
class fd_sink final : public byte_sink {
 public:
  explicit fd_sink(int fd) : fd_(fd) {}
  using byte_sink::write;
  void write(const char* data, std::size_t size) override;
  int write_error() const override { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace ovantic

#endif  // OVANTIC_SHELL_FD_STREAM_H_
