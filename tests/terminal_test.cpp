// On a terminal every prompt is on the screen before the program waits for its reply.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace {

// Reads from `fd` until `wanted` has appeared or two seconds pass without output.
bool wait_for(int fd, const std::string& wanted, std::string& seen) {
  while (seen.find(wanted) == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 2000) <= 0) return false;
    char buffer[256];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

// Waits at most `seconds` for `pid` to end and yields true with its wait status. A program
// still running then is killed, so that one that fails to end fails the test instead of
// hanging it.
bool ended_within(pid_t pid, int seconds, int& status) {
  for (int waited = 0; waited < seconds * 100; ++waited) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(10 * 1000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

TEST(terminal, prompt_is_written_before_the_reply_is_typed) {
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(OVANTIC_EXECUTABLE, OVANTIC_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  EXPECT_TRUE(wait_for(terminal, "Enter Choice [V,C,E]:  ", seen)) << seen;
  ASSERT_EQ(write(terminal, "c\n", 2), 2);
  EXPECT_TRUE(wait_for(terminal, "\tEnter driver name: ", seen)) << seen;
  ASSERT_EQ(write(terminal, "w\n", 2), 2);
  EXPECT_TRUE(wait_for(terminal, "\tEnter Qts: ", seen)) << seen;
  // The terminal's end-of-file character ends the input inside a conversation: status 1.
  ASSERT_EQ(write(terminal, "\x04", 1), 1);
  int status = 0;
  const bool ended = ended_within(pid, 5, status);
  close(terminal);
  ASSERT_TRUE(ended) << "still running five seconds after the end of input";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
