// Standard input shared with other programs: a program that drives ovantic through pipes
// and waits for each prompt, and a command that reads the rest of a file after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "tests/child_process.h"

namespace ovantic::testing {
namespace {

// Each reply is written only once the prompt that asks for it has been read: output to a
// pipe that waited for a full block would leave both programs waiting for each other.
TEST(driven_through_pipes, sees_each_prompt_before_answering_it) {
  signal(SIGPIPE, SIG_IGN);
  int in_pipe[2], out_pipe[2];
  ASSERT_EQ(pipe2(in_pipe, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out_pipe, O_CLOEXEC), 0);
  const pid_t pid = start_program(in_pipe[0], out_pipe[1]);
  close(in_pipe[0]);
  close(out_pipe[1]);
  static const struct {
    const char* prompt;
    const char* reply;
  } steps[] = {
      {"Enter Choice [V,C,E]:  ", "c\n"},
      {"\tEnter driver name: ", "woofer\n"},
      {"\tEnter Qts: ", "0.35\n"},
      {"\tEnter driver Vas (cu ft): ", "3.0\n"},
      {"\tEnter driver free air resonance (Hz): ", "25.0\n"},
      {"\nEnter choice [1,2]:  ", "2\n"},
      {"Enter the desired Qtc:  ", "1.0\n"},
      {"Do you want a filled enclosure [Y/N]?  ", "n\n"},
      {"Ripple = 1.249 dB\n\nSpecs OK [Y/N]?  ", "y\n"},
      {"\nEnter y to return ", "y\n"},
      {"Enter Choice [V,C,E]:  ", "e\n"},
  };
  std::string seen;
  bool all_seen = true;
  for (const auto& step : steps) {
    seen.clear();
    if (!wait_for_output(out_pipe[0], step.prompt, seen)) {
      ADD_FAILURE() << "no prompt \"" << step.prompt << "\" within 2 s; seen: " << seen;
      all_seen = false;
      break;
    }
    const std::string reply = step.reply;
    ASSERT_EQ(write(in_pipe[1], reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
  }
  close(in_pipe[1]);
  int status = 0;
  const bool ended = ended_within(pid, all_seen ? 5 : 0, status);
  close(out_pipe[0]);
  if (all_seen) {
    ASSERT_TRUE(ended) << "still running five seconds after its last reply";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// A seekable standard input is left just after the last byte the program consumed (or the
// byte 0x1a that ended it), so that the next command reads the rest.
TEST(shared_input_file, is_left_where_the_program_stopped) {
  static const struct {
    std::string input;
    std::string rest;
  } cases[] = {
      {"e\nrest\n", "\nrest\n"},  // the end choice
      {"x\n\x1a"
       "after\n",
       "after\n"},                                     // the end-of-input byte
      {"c w 0.35 3 25 3 more\n", " more\n"},           // the halt
      {"c w 0.35 2.5 28 2 5 y next\n", " next\n"},     // an arithmetic stop
      {"v w 0.4 2 30 y 1e39 tail", " tail"},           // a typed number beyond 32 bits
      {"x\n", ""},                                     // the end of the input
      {"e\n", "\n"},                                   // one byte left
      {"x\n\x1az", "z"},                               // one byte left after the 0x1a
      {std::string(100000, ' ') + "e tail", " tail"},  // beyond the first block
  };
  for (const auto& c : cases) {
    char path[] = "/tmp/ovantic-input-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    unlink(path);
    ASSERT_EQ(write(fd, c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
    lseek(fd, 0, SEEK_SET);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = start_program(fd, null);
    close(null);
    int status = 0;
    ASSERT_TRUE(ended_within(pid, 5, status)) << c.input.substr(0, 40);
    std::string rest;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
      rest.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    EXPECT_EQ(rest, c.rest) << c.input.substr(0, 40);
  }
}

}  // namespace
}  // namespace ovantic::testing
