// ovantic-response: the low-frequency response of closed-box and vented-box designs, as a
// CSV table on standard output and, on request, an SVG picture.
#include <unistd.h>

#include "disk/signal_cleanup.h"
#include "response/companion.h"
#include "shell/fd_stream.h"

int main(int argc, char** argv) {
  ovantic::ignore_output_signals();
  ovantic::fd_sink out(STDOUT_FILENO);
  ovantic::fd_sink errors(STDERR_FILENO);
  return ovantic::run_companion(argc, argv, out, errors);
}
