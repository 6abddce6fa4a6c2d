// How the program ends other than by the end choice, and its exit statuses.
#ifndef OVANTIC_SHELL_PROGRAM_END_H_
#define OVANTIC_SHELL_PROGRAM_END_H_

namespace ovantic {

// Exit statuses.
inline constexpr int exit_ended_by_user = 0;
inline constexpr int exit_halted = 1;
inline constexpr int exit_input_ended = 1;
// A run whose standard output lost bytes, whatever its end was but for an arithmetic stop.
inline constexpr int exit_output_failed = 1;
// The arithmetic stop's, one for each condition (arithmetic_stop).
inline constexpr int exit_invalid_operation = 129;
inline constexpr int exit_division_by_zero = 131;
inline constexpr int exit_overflow = 132;

// Thrown to end the program from inside a conversation or the menu: the halt on a bad
// design choice and the end of input. The program runner delivers pending output and ends
// with `status`. `input_ended`: the end of input brought it about.
struct program_end {
  int status;
  bool input_ended = false;
};

}  // namespace ovantic

#endif  // OVANTIC_SHELL_PROGRAM_END_H_
