// A byte source and sink in memory, for driving the whole program without a terminal.
#ifndef OVANTIC_SHELL_MEMORY_CONSOLE_H_
#define OVANTIC_SHELL_MEMORY_CONSOLE_H_

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/console.h"

namespace ovantic {

// Yields the bytes of `input`, at most `chunk` at a time, then the end of input.
class memory_source final : public byte_source {
 public:
  explicit memory_source(std::string_view input, std::size_t chunk = 1 << 16)
      : input_(input), chunk_(chunk) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    const std::size_t n = std::min({capacity, chunk_, input_.size()});
    std::memcpy(buffer, input_.data(), n);
    input_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view input_;
  std::size_t chunk_;
};

// Collects everything written to it.
class string_sink final : public byte_sink {
 public:
  void write(const char* data, std::size_t size) override { text.append(data, size); }
  std::string text;
};

// Drops everything written to it.
class null_sink final : public byte_sink {
 public:
  void write(const char*, std::size_t) override {}
};

}  // namespace ovantic

#endif  // OVANTIC_SHELL_MEMORY_CONSOLE_H_
