// ovantic: designs a closed or vented loudspeaker box from a driver's Qts, Vas and Fs.
#include <unistd.h>

#include <csignal>

#include "shell/fd_stream.h"
#include "shell/program.h"

int main() {
  // A closed output pipe or a file-size limit must not end the program: output is lost, the
  // run goes on, and its status then says that the output is incomplete, and why.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  ovantic::fd_source in(STDIN_FILENO);
  ovantic::fd_sink out(STDOUT_FILENO);
  ovantic::fd_sink errors(STDERR_FILENO);
  return ovantic::run_program(in, out, errors, isatty(STDOUT_FILENO) != 0);
}
