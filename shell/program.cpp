#include "shell/program.h"

#include <cstring>
#include <memory>
#include <string>

#include "shell/arithmetic.h"
#include "shell/arithmetic_stop.h"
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

// A run whose output could not be written in full has failed, since whoever saved it has
// an incomplete copy: yields exit_output_failed and says why in one line on `errors`.
// Otherwise yields `status` and writes nothing.
int status_after_output(int status, const byte_sink& out, byte_sink& errors) {
  const int error = out.write_error();
  if (error == 0) return status;
  errors.write(std::string("ovantic: cannot write to standard output: ") + std::strerror(error) +
               "\n");
  return exit_output_failed;
}

}  // namespace

int run_program(byte_source& in, byte_sink& out, byte_sink& errors, bool interactive) {
  const diagnostics_scope scope(errors);
  // The console's two fixed buffers are too large to sit on the stack comfortably.
  const auto con = std::make_unique<console>(in, out, interactive);
  int status = exit_ended_by_user;
  bool stopped = false;
  try {
    const program_end end = run_to_end(*con);
    status = end.status;
    // At a terminal the shell's prompt then starts on a line of its own.
    if (end.input_ended && interactive) con->write("\n");
  } catch (const arithmetic_fault& fault) {
    // The stop message comes first, then whatever output is still pending.
    status = arithmetic_stop(fault.condition, errors);
    stopped = true;
  }
  con->flush();
  con->give_back_input();
  // The arithmetic stop keeps its status and its message as they are.
  return stopped ? status : status_after_output(status, out, errors);
}

}  // namespace ovantic
