/*
 * Starts child programs with fork and exec on descriptors the caller supplies, then follows them
 * from the parent. A test takes the pid from one of the two start functions, may collect prompts
 * through wait_for_output, and passes the pid to ended_within, which reaps the child.
 */
#include "tests/child_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <vector>

namespace ovantic::testing {

pid_t start_program(int in, int out, int err, void (*in_child)()) {
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (in_child != nullptr) in_child();
    // The copies dup2 makes on 0, 1 and 2 are not close-on-exec, so they survive this call even
    // when the descriptors they came from do not.
    execl(OVANTIC_EXECUTABLE, OVANTIC_EXECUTABLE, static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit leaves without flushing the stdio buffers copied from
    // the parent.
    _exit(127);
  }
  return pid;
}

pid_t start_command(const std::string& executable, const std::vector<std::string>& args, int in,
                    int out, int err, const std::function<void()>& in_child) {
  std::vector<std::string> words = args;
  words.insert(words.begin(), executable);
  // Holds pointers into `words`, which must stay unchanged until execv. Both are built before the
  // fork, so the child allocates nothing for them.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (in_child) in_child();
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

bool wait_for_output(int fd, const std::string& wanted, std::string& seen) {
  // One deadline covers the whole wait: each round polls only for what is left of it, so a trickle
  // of output cannot extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (seen.find(wanted) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

bool ended_within(pid_t pid, int seconds, int& status) {
  // Polls every 10 ms, 100 times a second; with `seconds` 0 the loop is skipped and the child is
  // killed at once.
  for (int waited = 0; waited < seconds * 100; ++waited) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(10 * 1000);
  }
  kill(pid, SIGKILL);
  // Reaps the killed child, so that no zombie remains.
  waitpid(pid, &status, 0);
  return false;
}

}  // namespace ovantic::testing
