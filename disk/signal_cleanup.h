// What signals do to the files that the program is writing: a signal that ends the program
// removes the half-written file first, and the signals that a full pipe or a file-size limit
// send become write errors, which the program reports like a full disk.
//
// One file at a time is held for removal: the program writes one picture. Everything here
// is for a single-threaded program.
#ifndef OVANTIC_DISK_SIGNAL_CLEANUP_H_
#define OVANTIC_DISK_SIGNAL_CLEANUP_H_

#include <csignal>
#include <string>

namespace ovantic {

// Ignores SIGPIPE and SIGXFSZ for the rest of the run, so that a write to a pipe whose
// reader has gone fails with EPIPE and one beyond the file-size limit with EFBIG, instead
// of ending the program without a word.
void ignore_output_signals();

// Blocks the catchable signals whose default ends the program (SIGHUP, SIGINT, SIGQUIT,
// SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU) while it lives, so that a
// file and its being held for removal begin and end together; the signals that came
// meanwhile arrive afterwards.
class cleanup_signals_held {
 public:
  cleanup_signals_held();
  cleanup_signals_held(const cleanup_signals_held&) = delete;
  cleanup_signals_held& operator=(const cleanup_signals_held&) = delete;
  ~cleanup_signals_held();

 private:
  sigset_t previous_{};
};

// Holds `path` for removal: until `release_on_signal`, those signals unlink it and then take
// the action they had before (by default ending the program, so that its
// status still names the signal). A signal that was ignored stays ignored. Yields false,
// holding nothing, for a path longer than any that the system opens. Call it with the
// signals held.
bool remove_on_signal(const std::string& path);

// Lets go of the file held, if any, and gives the signals back their former actions. Call it
// with the signals held.
void release_on_signal();

}  // namespace ovantic

#endif  // OVANTIC_DISK_SIGNAL_CLEANUP_H_
