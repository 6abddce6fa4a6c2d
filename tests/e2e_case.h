// End-to-end cases: a session's input bytes and the exact output, error output and exit
// status the executable must give for it.
//
// A case file is read line by line. "input:", "stdout:" and "stderr:" start a section and
// "status: N" gives the status. Inside a section each line is unescaped and the results are
// joined without anything between them, so every byte, line ends included, is written out:
// \n, \r, \t, \\ and \xHH. A line "@menu" stands for the main menu as the program writes it.
// Lines that begin with "#" are comments. No line ends in a blank, a tab or a carriage
// return: a blank at the end of a line is written \x20.
#ifndef OVANTIC_TESTS_E2E_CASE_H_
#define OVANTIC_TESTS_E2E_CASE_H_

#include <string>
#include <vector>

namespace ovantic::testing {

struct session {
  std::string input;
  std::string out;
  std::string err;
  int status = -1;
};

// Parses a case file's text; throws std::runtime_error on a malformed line.
session parse_case(const std::string& text);

// The bytes that one line of a case file stands for: \n, \r, \t, \\ and \xHH unescaped.
// Throws std::runtime_error on a bad escape.
std::string unescape(const std::string& line);

// Runs `executable` with `args`, `input` on its standard input (a file), and captures the
// rest; through the command in OVANTIC_E2E_WRAPPER when that is set. Standard output goes
// to the file `out_path` instead when one is given (and is then not captured). The program
// runs in `working_dir` when one is given. A run that has not ended after a minute is
// killed, and its status is -1.
session run_executable(const std::string& executable, const std::string& input,
                       const std::vector<std::string>& args = {}, const std::string& out_path = "",
                       const std::string& working_dir = "");

// Shows control bytes, so that a failure message is readable.
std::string visible(const std::string& bytes);

}  // namespace ovantic::testing

#endif  // OVANTIC_TESTS_E2E_CASE_H_
