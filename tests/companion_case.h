// Cases of the companion run as a command: its arguments and the files it is given, and the
// exact standard output, standard error, exit status and files it must leave.
//
// A case file is read line by line, much as an end-to-end case of the conversation is
// (e2e_case.h): no line ends in white space, empty lines are skipped, and each line of a
// section is unescaped and joined to the others without anything between them. The "#"
// lines before the first section are comments; below it, a "#" begins a line of output, as
// the text format's own lines do. The sections:
//   args:            the arguments, words split at blanks, each word unescaped (\x20 is a
//                    blank inside a word); any number of lines
//   file NAME:       a file given to the run, made in its working directory beforehand
//   stdout:          standard output
//   stderr:          standard error
//   written NAME:    a file the run must leave in its working directory, besides the given
//   status: N        the exit status
// The working directory holds nothing else afterwards. "@version@" in any section but args
// stands for the program's version, so that a case does not change with each release.
#ifndef OVANTIC_TESTS_COMPANION_CASE_H_
#define OVANTIC_TESTS_COMPANION_CASE_H_

#include <map>
#include <string>
#include <vector>

namespace ovantic::testing {

struct companion_case {
  std::vector<std::string> args;
  std::map<std::string, std::string> files;  // given, by name
  std::string out, err;
  int status = -1;
  std::map<std::string, std::string> written;  // wanted, by name
};

// Parses a case file's text, with `version` for "@version@". Throws std::runtime_error on a
// malformed line, a file name with a slash in it, or a case without a status.
companion_case parse_companion_case(const std::string& text, const std::string& version);

}  // namespace ovantic::testing

#endif  // OVANTIC_TESTS_COMPANION_CASE_H_
