/*
 * Copies from the front of a view and shortens it, so an exhausted source yields 0.
 */
#include "shell/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace ovantic {

std::size_t memory_source::read(char* buffer, std::size_t capacity) {
  const std::size_t n = std::min({capacity, chunk_, input_.size()});
  std::memcpy(buffer, input_.data(), n);
  input_.remove_prefix(n);
  return n;
}

}  // namespace ovantic
