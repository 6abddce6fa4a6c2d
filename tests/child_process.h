// Running the built executable as a child process on descriptors that a test sets up, and
// watching it with time limits, so that a program that hangs fails its test instead of
// hanging it.
#ifndef OVANTIC_TESTS_CHILD_PROCESS_H_
#define OVANTIC_TESTS_CHILD_PROCESS_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace ovantic::testing {

// Starts the executable with `in` and `out` as its standard input and output and `err` as
// its standard error, after `in_child` (when given) has run in the child, for example to set
// a limit. A test opens every other descriptor close-on-exec, so that the program holds no
// pipe end open.
pid_t start_program(int in, int out, int err = 2, void (*in_child)() = nullptr);

// Starts `executable` with `args` as start_program starts the conversation, after `in_child`
// (when given) has run in the child, for example to drop privileges.
pid_t start_command(const std::string& executable, const std::vector<std::string>& args, int in,
                    int out, int err, const std::function<void()>& in_child = {});

// Reads from `fd` into `seen` until `wanted` has appeared in it; false when two seconds pass
// without it, or when the output ends first.
bool wait_for_output(int fd, const std::string& wanted, std::string& seen);

// Waits at most `seconds` for `pid` to end and yields true with its wait status. A program
// still running then is killed.
bool ended_within(pid_t pid, int seconds, int& status);

}  // namespace ovantic::testing

#endif  // OVANTIC_TESTS_CHILD_PROCESS_H_
