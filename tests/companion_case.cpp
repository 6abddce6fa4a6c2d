/*
 * Turns a case file's text into a companion_case in one pass over its lines. A header line selects
 * where the following lines go, either the argument list or one string of the result, and each
 * later line is unescaped and appended there. The version is filled in only after the last line,
 * over whole sections.
 */
#include "tests/companion_case.h"

#include <sstream>
#include <stdexcept>

#include "tests/e2e_case.h"

namespace ovantic::testing {
namespace {

std::string with_version(std::string text, const std::string& version) {
  static const std::string token = "@version@";
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
    text.replace(at, token.size(), version);
    // Going on after the inserted text keeps a version that itself contains the token from being
    // replaced without end.
    at += version.size();
  }
  return text;
}

// The NAME of a "file NAME:" or "written NAME:" line: a plain name in the working directory.
std::string file_name(const std::string& line, std::size_t prefix) {
  // Drops the prefix and the final colon: "file d.toml:" has 12 characters, so 12 - 5 - 1 = 6
  // remain. The checks follow unescaping, so an escaped slash is caught too.
  std::string name = unescape(line.substr(prefix, line.size() - prefix - 1));
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    throw std::runtime_error("not a plain file name: " + line);
  }
  return name;
}

void add_words(const std::string& line, std::vector<std::string>& args) {
  std::istringstream words(line);
  for (std::string word; words >> word;) args.push_back(unescape(word));
}

}  // namespace

companion_case parse_companion_case(const std::string& text, const std::string& version) {
  companion_case c;
  std::string* section = nullptr;
  bool in_args = false, begun = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
      throw std::runtime_error("line ends in white space: " + line);
    }
    // Comments stand at the top: below, a line that begins with "#" is output's.
    if (line.empty() || (line[0] == '#' && !begun)) continue;
    begun = true;
    const bool opens = line.back() == ':';
    if (line == "args:") {
      in_args = true;
      section = nullptr;
    } else if (line == "stdout:" || line == "stderr:") {
      in_args = false;
      section = line == "stdout:" ? &c.out : &c.err;
    } else if (opens && line.rfind("file ", 0) == 0) {
      in_args = false;
      // The entry exists from here on, so a header without lines gives an empty file. Map elements
      // stay in place as others are added, which keeps the pointer valid.
      section = &c.files[file_name(line, 5)];
    } else if (opens && line.rfind("written ", 0) == 0) {
      in_args = false;
      section = &c.written[file_name(line, 8)];
    } else if (line.rfind("status: ", 0) == 0) {
      c.status = std::stoi(line.substr(8));
      in_args = false;
      // With no section open, text after the status throws.
      section = nullptr;
    } else if (in_args) {
      add_words(line, c.args);
    } else if (section == nullptr) {
      throw std::runtime_error("text outside a section: " + line);
    } else {
      *section += unescape(line);
    }
  }
  // Still -1 when no status line was met.
  if (c.status < 0) throw std::runtime_error("case without a status");
  c.out = with_version(c.out, version);
  c.err = with_version(c.err, version);
  for (auto* files : {&c.files, &c.written}) {
    for (auto& [name, bytes] : *files) bytes = with_version(bytes, version);
  }
  return c;
}

}  // namespace ovantic::testing
