#include "shell/program.h"

#include <memory>

#include "shell/arithmetic.h"
#include "shell/console.h"
#include "shell/menu.h"

namespace ovantic {
namespace {

// Sends the domain messages of the mathematical functions to the run's error sink.
class diagnostics_scope {
 public:
  explicit diagnostics_scope(byte_sink& errors) : previous_(set_diagnostic_sink(&errors)) {}
  ~diagnostics_scope() { set_diagnostic_sink(previous_); }
  diagnostics_scope(const diagnostics_scope&) = delete;
  diagnostics_scope& operator=(const diagnostics_scope&) = delete;

 private:
  byte_sink* previous_;
};

}  // namespace

int run_program(byte_source& in, byte_sink& out, byte_sink& errors, bool interactive) {
  const diagnostics_scope scope(errors);
  // The console's two fixed buffers are too large to sit on the stack comfortably.
  const auto con = std::make_unique<console>(in, out, interactive);
  int status = exit_ended_by_user;
  try {
    status = main_menu_loop(*con);
  } catch (const program_end& end) {
    status = end.status;
  } catch (const arithmetic_fault& fault) {
    // The stop message comes first, then whatever output is still pending.
    status = arithmetic_stop(fault.condition, errors);
  }
  con->flush();
  return status;
}

}  // namespace ovantic
