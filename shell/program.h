// The whole program on a given console: the menu loop and every way the program ends.
#ifndef OVANTIC_SHELL_PROGRAM_H_
#define OVANTIC_SHELL_PROGRAM_H_

namespace ovantic {

class byte_source;
class byte_sink;

// Runs the program with `in` as its standard input, `out` as its standard output and
// `errors` as its standard error, and yields its exit status: 0 for the end choice or the
// end of input at the menu, 1 for a halt or the end of input inside a conversation, 129, 131
// or 132 for the arithmetic stop. A failed write to `out` changes nothing while it runs; at
// the end it makes the status 1, with one line on `errors` that says so, unless the
// arithmetic stop ended the run, whose status and message stay as they are. All output is
// handed to `out` before it returns, and the input read ahead but not consumed is given
// back to `in`. `interactive`: `out` is a terminal, which gets one line end more when the
// input ended, so that what follows starts on a line of its own.
int run_program(byte_source& in, byte_sink& out, byte_sink& errors, bool interactive);

}  // namespace ovantic

#endif  // OVANTIC_SHELL_PROGRAM_H_
