#include "disk/signal_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace ovantic {
namespace {

// Every catchable signal whose default action ends the process, but for those that a write
// error stands for (SIGPIPE, SIGXFSZ) and those that mean the program itself went wrong.
constexpr std::array<int, 10> ending_signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGALRM,
                                                SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};

// The file held for removal. A handler reads these, so they are plain static data that no
// allocation moves: the path as a C string, and whether it is held.
char held_path[PATH_MAX];
volatile std::sig_atomic_t holding = 0;
// The actions that the signals had before the handler took them, indexed by signal number.
struct sigaction previous_actions[NSIG];
volatile std::sig_atomic_t taken[NSIG];

// Async-signal-safe: unlink, sigaction and raise only, with errno kept for whatever the
// signal interrupted.
void remove_and_pass_on(int signal_number) {
  const int saved_errno = errno;
  if (holding != 0) ::unlink(held_path);
  holding = 0;
  ::sigaction(signal_number, &previous_actions[signal_number], nullptr);
  taken[signal_number] = 0;
  // The signal is blocked while its handler runs, so it takes its former action as soon as
  // this returns.
  ::raise(signal_number);
  errno = saved_errno;
}

void take_signal(int signal_number) {
  struct sigaction former {};
  if (::sigaction(signal_number, nullptr, &former) != 0 || former.sa_handler == SIG_IGN) return;
  struct sigaction handler {};
  handler.sa_handler = remove_and_pass_on;
  sigemptyset(&handler.sa_mask);
  for (const int s : ending_signals) sigaddset(&handler.sa_mask, s);
  if (::sigaction(signal_number, &handler, &previous_actions[signal_number]) == 0) {
    taken[signal_number] = 1;
  }
}

}  // namespace

void ignore_output_signals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

cleanup_signals_held::cleanup_signals_held() {
  sigset_t block;
  sigemptyset(&block);
  for (const int s : ending_signals) sigaddset(&block, s);
  ::sigprocmask(SIG_BLOCK, &block, &previous_);
}

cleanup_signals_held::~cleanup_signals_held() {
  ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

bool remove_on_signal(const std::string& path) {
  if (path.size() >= sizeof held_path) return false;
  std::memcpy(held_path, path.c_str(), path.size() + 1);
  holding = 1;
  for (const int s : ending_signals) {
    if (taken[s] == 0) take_signal(s);
  }
  return true;
}

void release_on_signal() {
  holding = 0;
  for (const int s : ending_signals) {
    if (taken[s] == 0) continue;
    ::sigaction(s, &previous_actions[s], nullptr);
    taken[s] = 0;
  }
}

}  // namespace ovantic
