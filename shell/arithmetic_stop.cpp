/*
 * Maps an arithmetic condition to a code, a text and an exit status, writes the message in pieces
 * and returns the status.
 */
#include "shell/arithmetic_stop.h"

#include <string_view>

#include "shell/byte_stream.h"
#include "shell/program_end.h"

namespace ovantic {

int arithmetic_stop(fp_condition condition, byte_sink& errors) {
  std::string_view code, text;
  int status = 0;
  switch (condition) {
    case fp_condition::invalid_operation:
      code = "01", text = "invalid", status = exit_invalid_operation;
      break;
    case fp_condition::division_by_zero:
      code = "03", text = "divide by 0", status = exit_division_by_zero;
      break;
    case fp_condition::overflow:
      code = "04", text = "overflow", status = exit_overflow;
      break;
  }
  // Overflow, for example, gives "run-time error M6104: MATH" and, on the next line, "-
  // floating-point error: overflow".
  errors.write("\nrun-time error M61");
  errors.write(code);
  errors.write(": MATH\n- floating-point error: ");
  errors.write(text);
  errors.write("\n");
  return status;
}

}  // namespace ovantic
