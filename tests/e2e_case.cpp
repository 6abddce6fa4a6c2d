/*
 * Turns case text into the bytes and status a run must give, runs a program to collect the same
 * from it, and renders bytes for failure messages. parse_case sends section lines through unescape
 * into a session, and run_executable fills another session from a real process, so a test can
 * compare the two field by field. The child's streams are files in a new temporary directory, not
 * pipes, so large output cannot block it. No state is kept between calls.
 */
#include "tests/e2e_case.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tests/child_process.h"

namespace ovantic::testing {
namespace {

const char* const menu_text =
    "\x1a\tOVANTIC\n\n\t\tV]ented Box Design\n\t\tC]losed Box Design\n\t\tE]nd Program"
    "\n\n\tEnter Choice [V,C,E]:  ";

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string unescape(const std::string& line) {
  std::string bytes;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      bytes += line[i];
      continue;
    }
    // The increment moves from the backslash to the escape letter, so the length check must come
    // before the switch reads it.
    if (++i == line.size()) throw std::runtime_error("backslash at line end: " + line);
    switch (line[i]) {
      case 'n':
        bytes += '\n';
        break;
      case 'r':
        bytes += '\r';
        break;
      case 't':
        bytes += '\t';
        break;
      case '\\':
        bytes += '\\';
        break;
      case 'x': {
        // Here i stands on the x. A missing digit counts as -1 just as a wrong one does, so \x4 at
        // the line's end is rejected; \x1a gives 1 * 16 + 10 = 26.
        const int high = i + 1 < line.size() ? hex_digit(line[i + 1]) : -1;
        const int low = i + 2 < line.size() ? hex_digit(line[i + 2]) : -1;
        if (high < 0 || low < 0) throw std::runtime_error("bad \\x escape: " + line);
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        throw std::runtime_error("unknown escape: " + line);
    }
  }
  return bytes;
}

namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

session parse_case(const std::string& text) {
  session result;
  std::string* section = nullptr;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // An editor that trims lines, or one that writes CR LF, would change such a line
    // unseen; a blank that matters is written as \x20.
    if (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
      throw std::runtime_error("line ends in white space: " + line);
    }
    // This test comes before the section logic, so blank lines add nothing to a section, and
    // expected text that begins with # must be written with \x23.
    if (line.empty() || line[0] == '#') continue;
    if (line == "input:") {
      section = &result.input;
    } else if (line == "stdout:") {
      section = &result.out;
    } else if (line == "stderr:") {
      section = &result.err;
    } else if (line.rfind("status: ", 0) == 0) {
      result.status = std::stoi(line.substr(8));
      // Closes the open section: text after the status needs a new section header or it is
      // rejected.
      section = nullptr;
    } else if (section == nullptr) {
      throw std::runtime_error("text outside a section: " + line);
    } else if (line == "@menu") {
      *section += menu_text;
    } else {
      *section += unescape(line);
    }
  }
  // The status starts at -1, so this catches a case that never sets one. It also keeps a case from
  // expecting -1, the value that marks a run that timed out.
  if (result.status < 0) throw std::runtime_error("case without a status");
  return result;
}

session run_executable(const std::string& executable, const std::string& input,
                       const std::vector<std::string>& args, const std::string& out_path,
                       const std::string& working_dir) {
  char dir_template[] = "/tmp/ovantic-e2e-XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (dir == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string in_path = std::string(dir) + "/in", err_path = std::string(dir) + "/err";
  const std::string own_out_path = std::string(dir) + "/out";
  const std::string& stdout_path = out_path.empty() ? own_out_path : out_path;
  // The temporary stream is flushed and closed at the end of this statement, so the input is
  // complete before the child opens it.
  std::ofstream(in_path, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // File actions run in the order they were added, so a relative out_path is opened from the
  // caller's directory, before the change to working_dir.
  if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  // OVANTIC_E2E_WRAPPER, when set, is a command (words split at blanks) that runs the
  // executable, such as a memory checker.
  std::vector<std::string> words;
  if (const char* wrapper = std::getenv("OVANTIC_E2E_WRAPPER")) {
    std::istringstream command(wrapper);
    for (std::string w; command >> w;) words.push_back(w);
  }
  words.push_back(executable);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // argv points into the strings of words, so words must not change from here until the spawn.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + executable);
  int wait_status = 0;
  const bool ended = ended_within(pid, 60, wait_status);

  session result;
  result.input = input;
  if (out_path.empty()) result.out = read_file(own_out_path);
  result.err = read_file(err_path);
  // A signal maps above 255, the highest exit status, so the two cannot be confused: signal 11
  // gives 1011.
  result.status = !ended                   ? -1
                  : WIFEXITED(wait_status) ? WEXITSTATUS(wait_status)
                                           : 1000 + WTERMSIG(wait_status);
  std::remove(in_path.c_str());
  std::remove(own_out_path.c_str());
  std::remove(err_path.c_str());
  // rmdir takes only an empty directory, so the files have to go first.
  rmdir(dir);
  return result;
}

std::string visible(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes) {
    // Plain char may be signed; without the cast a byte such as 0x89 could be negative and index
    // outside digits.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\\') {
      // Doubling the backslash keeps different bytes looking different: a real tab shows as \t, a
      // typed backslash and t as \\t. Comparing two shown strings is thus as strict as comparing
      // the bytes.
      shown += "\\\\";
    } else if (u < 0x20 || u >= 0x7f) {
      static const char digits[] = "0123456789abcdef";
      shown += "\\x";
      shown += digits[u >> 4];
      shown += digits[u & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace ovantic::testing
