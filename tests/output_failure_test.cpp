// A failure to write output changes nothing: no signal, the same exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "tests/child_process.h"

namespace ovantic::testing {
namespace {

enum class broken_output { closed_pipe, full_disk };

// Runs the executable on `input` with standard output broken as `how`; yields its wait status.
int run_with_broken_output(const std::string& input, broken_output how) {
  int in_pipe[2], out_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) return -1;
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  const pid_t pid =
      start_program(in_pipe[0], how == broken_output::closed_pipe ? out_pipe[1] : full);
  close(full);
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(out_pipe[0]);  // nobody reads the output
  const ssize_t written = write(in_pipe[1], input.data(), input.size());
  close(in_pipe[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  return written == static_cast<ssize_t>(input.size()) ? status : -1;
}

TEST(broken_output, changes_nothing_but_the_output) {
  static const struct {
    const char* input;
    int status;
  } cases[] = {
      {"x\ny\ne\n", 0},
      {"c w 0.35 3 25 3\n", 1},          // the halt
      {"c w 0.35 2.5 28 2 5 y\n", 131},  // an arithmetic stop
  };
  for (const auto& c : cases) {
    for (const auto how : {broken_output::closed_pipe, broken_output::full_disk}) {
      const int status = run_with_broken_output(c.input, how);
      ASSERT_TRUE(WIFEXITED(status)) << c.input << " ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), c.status) << c.input;
    }
  }
}

// A non-blocking standard input left by the caller still makes every read wait for input,
// and a non-blocking output pipe still gets every byte.
TEST(non_blocking_descriptors, still_wait_for_input_and_write_everything) {
  // A program that ended early must fail the test, not kill it.
  signal(SIGPIPE, SIG_IGN);
  int in_pipe[2], out_pipe[2];
  ASSERT_EQ(pipe2(in_pipe, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out_pipe, O_CLOEXEC), 0);
  fcntl(in_pipe[0], F_SETFL, fcntl(in_pipe[0], F_GETFL) | O_NONBLOCK);
  fcntl(out_pipe[1], F_SETFL, fcntl(out_pipe[1], F_GETFL) | O_NONBLOCK);
  const pid_t pid = start_program(in_pipe[0], out_pipe[1]);
  close(in_pipe[0]);
  close(out_pipe[1]);
  // The replies come late, and the output is read slowly: more than a pipe holds.
  usleep(200 * 1000);
  std::string replies;
  for (int i = 0; i < 3000; ++i) replies += "x\n";
  replies += "e\n";
  std::size_t written = 0;
  std::string output;
  char buffer[4096];
  while (written < replies.size()) {
    const ssize_t put = write(in_pipe[1], replies.data() + written, replies.size() - written);
    ASSERT_GT(put, 0);
    written += static_cast<std::size_t>(put);
  }
  close(in_pipe[1]);
  usleep(100 * 1000);
  for (ssize_t got; (got = read(out_pipe[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(out_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::size_t errors = 0;
  for (std::size_t at = 0; (at = output.find("Invalid choice: x\n", at)) != std::string::npos;
       ++at) {
    ++errors;
  }
  EXPECT_EQ(errors, 3000u);
}

}  // namespace
}  // namespace ovantic::testing
