// Reads the fuzzer's bytes as a quantity in every default unit, and as the lists and counts
// that options take. Each reading gives a value that is finite and above zero, or a usage
// error in one line that names the option; anything else is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "response/command_line/option_values.h"
#include "response/command_line/quantities.h"
#include "response/common/response_error.h"
#include "response/common/units.h"

namespace {

void expect_usage_error(const ovantic::response_error& e) {
  if (e.status != ovantic::status_usage || e.message.rfind("--opt", 0) != 0 ||
      e.message.find('\n') != std::string::npos) {
    std::abort();
  }
}

void require_positive(double value) {
  if (!(value > 0.0) || !std::isfinite(value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const ovantic::unit_entry& u : ovantic::unit_table()) {
    for (const auto rule : {ovantic::unit_rule::optional, ovantic::unit_rule::required}) {
      try {
        require_positive(ovantic::parse_measure("--opt", text, u.id, rule));
        // What it read, it also names the unit of.
        if (ovantic::entry_of(ovantic::written_unit_of("--opt", text, u.id)).measures !=
            u.measures) {
          std::abort();
        }
      } catch (const ovantic::response_error& e) {
        expect_usage_error(e);
      }
    }
  }
  try {
    for (const float value : ovantic::parse_list("--opt", text)) {
      require_positive(static_cast<double>(value));
    }
  } catch (const ovantic::response_error& e) {
    expect_usage_error(e);
  }
  try {
    const int n = ovantic::parse_count("--opt", text, 1, 100);
    if (n < 1 || n > 100) std::abort();
  } catch (const ovantic::response_error& e) {
    expect_usage_error(e);
  }
  return 0;
}
