// A failure to write output changes nothing: no signal, the same exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

enum class broken_output { closed_pipe, full_disk };

// Runs the executable on `input` with standard output broken as `how`; yields its wait status.
int run_with_broken_output(const std::string& input, broken_output how) {
  int in_pipe[2], out_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    if (how == broken_output::closed_pipe) {
      dup2(out_pipe[1], 1);
    } else {
      const int full = open("/dev/full", O_WRONLY);
      dup2(full, 1);
    }
    close(in_pipe[1]);
    close(out_pipe[0]);
    execl(OVANTIC_EXECUTABLE, OVANTIC_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(127);
  }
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

}  // namespace
