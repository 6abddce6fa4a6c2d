// On a terminal every prompt is on the screen before the program waits for its reply, and
// the end of input leaves the cursor on a line of its own.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/child_process.h"

namespace ovantic::testing {
namespace {

TEST(terminal, prompt_is_written_before_the_reply_is_typed) {
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  // A build chroot or a container may have no pseudo-terminals to open.
  if (pid < 0) GTEST_SKIP() << "no pseudo-terminal can be opened here: " << std::strerror(errno);
  if (pid == 0) {
    execl(OVANTIC_EXECUTABLE, OVANTIC_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  EXPECT_TRUE(wait_for_output(terminal, "Enter Choice [V,C,E]:  ", seen)) << seen;
  ASSERT_EQ(write(terminal, "c\n", 2), 2);
  EXPECT_TRUE(wait_for_output(terminal, "\tEnter driver name: ", seen)) << seen;
  ASSERT_EQ(write(terminal, "w\n", 2), 2);
  EXPECT_TRUE(wait_for_output(terminal, "\tEnter Qts: ", seen)) << seen;
  // The terminal's end-of-file character ends the input inside a conversation: status 1,
  // after one line end, so that what follows starts on a line of its own.
  ASSERT_EQ(write(terminal, "\x04", 1), 1);
  EXPECT_TRUE(wait_for_output(terminal, "\tEnter Qts: \r\n", seen)) << seen;
  int status = 0;
  const bool ended = ended_within(pid, 5, status);
  close(terminal);
  ASSERT_TRUE(ended) << "still running five seconds after the end of input";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace ovantic::testing
