// Byte sources and sinks: where the program's input comes from and its output goes.
//
// The console, the arithmetic's messages and the program runner stand on these and on
// nothing else of each other. The interfaces and the in-memory versions here touch no
// system call, so that the calculations can stand on them too; the file-descriptor
// versions that serve the real program are in fd_stream.h. The in-memory ones let tests
// and the fuzzer run whole sessions in-process.
#ifndef OVANTIC_SHELL_BYTE_STREAM_H_
#define OVANTIC_SHELL_BYTE_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace ovantic {

// Where input bytes come from.
class byte_source {
 public:
  virtual ~byte_source() = default;
  // Fills at most `capacity` bytes and yields how many; 0 means the input has ended. Waits
  // until input is there.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
  // Whether `read` would yield at once, without waiting for more input to arrive.
  virtual bool ready() { return true; }
  // The last `unread` bytes that `read` yielded were not used: a source that can, such as a
  // seekable file, puts them back for whoever reads it next. Others ignore it.
  virtual void give_back(std::size_t /*unread*/) {}
};

// Where output bytes go. A failure to write is not reported to the writer, which goes on;
// the sink says afterwards whether one happened, so that the program can end with a status
// that tells it.
class byte_sink {
 public:
  virtual ~byte_sink() = default;
  virtual void write(const char* data, std::size_t size) = 0;
  void write(std::string_view text) { write(text.data(), text.size()); }
  // 0 while every write has gone through; after a failed write (a closed pipe, a full
  // disk), the errno that says why (never 0). A sink in memory never fails.
  virtual int write_error() const { return 0; }
  // Some write failed: what was written since is lost.
  bool failed() const { return write_error() != 0; }
};

// Yields the bytes of `input`, at most `chunk` at a time, then the end of input. The text
// must outlive the source.
class memory_source final : public byte_source {
 public:
  explicit memory_source(std::string_view input, std::size_t chunk = 1 << 16)
      : input_(input), chunk_(chunk) {}
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  std::string_view input_;
  std::size_t chunk_;
};

// Collects everything written to it in `text`.
class string_sink final : public byte_sink {
 public:
  using byte_sink::write;
  void write(const char* data, std::size_t size) override { text.append(data, size); }
  std::string text;
};

// Drops everything written to it.
class null_sink final : public byte_sink {
 public:
  using byte_sink::write;
  void write(const char*, std::size_t) override {}
};

}  // namespace ovantic

#endif  // OVANTIC_SHELL_BYTE_STREAM_H_
