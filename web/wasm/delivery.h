// What a run in the page hands back to the page's script: its standard output and error,
// whole, and its exit status.
#ifndef OVANTIC_WEB_WASM_DELIVERY_H_
#define OVANTIC_WEB_WASM_DELIVERY_H_

#include <string>

namespace ovantic {

// Hands the run's output to the page (Module.delivered) and yields `status`.
int deliver(const std::string& out, const std::string& errors, int status);

}  // namespace ovantic

#endif  // OVANTIC_WEB_WASM_DELIVERY_H_
