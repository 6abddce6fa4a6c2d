// A failure to write standard output changes nothing while the program runs, and then
// makes the exit status tell it; descriptors left non-blocking still work.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "tests/child_process.h"

namespace ovantic::testing {
namespace {

struct run_result {
  int status = -1;  // the exit status, or -1 for a run ended by a signal or killed
  std::string err;
};

// Runs the executable on `input` with `out` as its standard output, after `in_child` in
// the child when given.
run_result run_on_output(const std::string& input, int out, void (*in_child)() = nullptr) {
  run_result result;
  int in_pipe[2], err_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) return result;
  // The input is all there before the start, so that the run does not depend on timing.
  const bool written =
      write(in_pipe[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
  close(in_pipe[1]);
  const pid_t pid = start_program(in_pipe[0], out, err_pipe[1], in_child);
  close(in_pipe[0]);
  close(err_pipe[1]);
  int status = 0;
  const bool ended = ended_within(pid, 10, status);
  char buffer[4096];
  for (ssize_t got; (got = read(err_pipe[0], buffer, sizeof buffer)) > 0;) {
    result.err.append(buffer, static_cast<std::size_t>(got));
  }
  close(err_pipe[0]);
  if (written && ended && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

// An unlinked temporary file, open for reading and writing.
int temporary_file() {
  char path[] = "/tmp/ovantic-output-XXXXXX";
  const int fd = mkostemp(path, O_CLOEXEC);
  if (fd >= 0) unlink(path);
  return fd;
}

std::string file_text(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got;
       (got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Less than the main menu alone, so that every run meets it.
constexpr rlim_t output_limit = 50;

// The limit alone: SIGXFSZ keeps its default action, which would end the program unless the
// program makes it a write error.
void limit_file_size() {
  signal(SIGXFSZ, SIG_DFL);
  const rlimit limit{output_limit, output_limit};
  setrlimit(RLIMIT_FSIZE, &limit);
}

enum class broken_output { full_disk, closed_pipe, file_size_limit };

// Runs `input` with standard output broken as `how`; `written` gets what reached the file
// when there is one.
run_result run_with_broken_output(const std::string& input, broken_output how,
                                  std::string& written) {
  int out = -1;
  void (*in_child)() = nullptr;
  if (how == broken_output::full_disk) {
    out = open("/dev/full", O_WRONLY | O_CLOEXEC);
  } else if (how == broken_output::closed_pipe) {
    int out_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0) return {};
    close(out_pipe[0]);  // nobody ever reads the output
    out = out_pipe[1];
  } else {
    out = temporary_file();
    in_child = limit_file_size;
  }
  run_result result = run_on_output(input, out, in_child);
  written = file_text(out);
  close(out);
  return result;
}

// The run goes as it does with a working output, every reply read and every message
// written, and whatever the output takes is written; the status then becomes 1, with one
// line on standard error that says why, but for an arithmetic stop, whose status and
// message stay as they are.
TEST(broken_output, ends_with_status_1_and_says_why_unless_an_arithmetic_stop_ends_it) {
  static const struct {
    const char* input;
    int status;  // with a working output
  } cases[] = {
      {"x\ny\ne\n", 0},          // the end choice
      {"c w 0.35 3 25 3\n", 1},  // the halt
      {"c w 0.35", 1},           // the end of input inside a conversation
      {"v w 0.35 0 28\n", 129},  // the arithmetic stops
      {"c w 0.35 2.5 28 2 5 y\n", 131},
      {"v w 0.4 2 30 y 1e39\n", 132},
  };
  static const struct {
    broken_output how;
    const char* reason;
  } outputs[] = {
      {broken_output::full_disk, "No space left on device"},
      {broken_output::closed_pipe, "Broken pipe"},
      {broken_output::file_size_limit, "File too large"},
  };
  for (const auto& c : cases) {
    const int file = temporary_file();
    const run_result working = run_on_output(c.input, file);
    const std::string output = file_text(file);
    close(file);
    ASSERT_EQ(working.status, c.status) << c.input;
    const bool stopped = c.status > 1;
    for (const auto& o : outputs) {
      std::string written;
      const run_result broken = run_with_broken_output(c.input, o.how, written);
      const std::string line =
          std::string("ovantic: cannot write to standard output: ") + o.reason + "\n";
      EXPECT_EQ(broken.status, stopped ? c.status : 1) << c.input << o.reason;
      EXPECT_EQ(broken.err, working.err + (stopped ? "" : line)) << c.input << o.reason;
      if (o.how == broken_output::file_size_limit) {
        EXPECT_EQ(written, output.substr(0, output_limit)) << c.input;
      }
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
