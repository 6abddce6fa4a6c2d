#include "web/wasm/delivery.h"

#include <emscripten.h>

#include <cstddef>

namespace {

// Copies out of the module's memory, which the next run does not share.
EM_JS(void, hand_over,
      (const char* out, std::size_t out_size, const char* errors, std::size_t errors_size,
       int status),
      {
        Module["delivered"] = {
          "stdout" : HEAPU8.slice(out, out + out_size),
          "stderr" : HEAPU8.slice(errors, errors + errors_size),
          "status" : status
        };
      });

}  // namespace

namespace ovantic {

int deliver(const std::string& out, const std::string& errors, int status) {
  hand_over(out.data(), out.size(), errors.data(), errors.size(), status);
  return status;
}

}  // namespace ovantic
