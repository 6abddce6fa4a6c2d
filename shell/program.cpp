#include "shell/program.h"

#include <memory>

#include "shell/arithmetic.h"
#include "shell/byte_stream.h"
#include "shell/console.h"
#include "shell/menu.h"
#include "shell/program_end.h"

namespace ovantic {
namespace {

// The menu loop to its end, however it comes about, but for the arithmetic stop.
program_end run_to_end(console& con) {
  try {
    return main_menu_loop(con);
  } catch (const program_end& end) {
    return end;
  }
}

}  // namespace

int run_program(byte_source& in, byte_sink& out, byte_sink& errors, bool interactive) {
  const diagnostics_scope scope(errors);
  // The console's two fixed buffers are too large to sit on the stack comfortably.
  const auto con = std::make_unique<console>(in, out, interactive);
  int status = exit_ended_by_user;
  try {
    const program_end end = run_to_end(*con);
    status = end.status;
    // At a terminal the shell's prompt then starts on a line of its own.
    if (end.input_ended && interactive) con->write("\n");
  } catch (const arithmetic_fault& fault) {
    // The stop message comes first, then whatever output is still pending.
    status = arithmetic_stop(fault.condition);
  }
  con->flush();
  con->give_back_input();
  return status;
}

}  // namespace ovantic
