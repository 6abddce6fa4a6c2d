// Reads the fuzzer's bytes as a driver file. Whatever they hold, the reader gives a driver
// file or a usage error in one line that names the file; anything else is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "response/command_line/driver_file.h"
#include "response/common/response_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const ovantic::driver_file file = ovantic::parse_driver_file(text, "driver.toml");
    // Each number given is one the options would take: finite and above zero, or zero where
    // zero means none (no inductance, no volume of the driver's own).
    for (const auto& value :
         {file.qts, file.qes, file.qms, file.vas, file.fs, file.re, file.sd, file.xmax, file.pe}) {
      if (value && !(*value > 0.0 && std::isfinite(*value))) std::abort();
    }
    for (const auto& value : {file.le, file.displacement}) {
      if (value && !(*value >= 0.0 && std::isfinite(*value))) std::abort();
    }
  } catch (const ovantic::response_error& e) {
    if (e.status != ovantic::status_usage || e.message.rfind("'driver.toml':", 0) != 0 ||
        e.message.find('\n') != std::string_view::npos) {
      std::abort();
    }
  }
  return 0;
}
