// A word of the input as the program keeps it.
#ifndef OVANTIC_SHELL_WORD_H_
#define OVANTIC_SHELL_WORD_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace ovantic {

// At most 21 bytes (the driver's name is the longest holder); the rest of a longer word is
// consumed and dropped. A word read from the input is never empty.
struct word {
  static constexpr std::size_t capacity = 21;
  std::array<char, capacity> bytes{};
  std::size_t size = 0;

  char first() const { return bytes[0]; }
  std::string_view text() const { return {bytes.data(), size}; }
};

}  // namespace ovantic

#endif  // OVANTIC_SHELL_WORD_H_
