// Small helpers that the tests of the programs share: a scratch directory, a file's bytes,
// and a text cut into lines or words.
#ifndef OVANTIC_TESTS_TEST_FILES_H_
#define OVANTIC_TESTS_TEST_FILES_H_

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace ovantic::testing {

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A fresh directory for one test's files, removed with everything in it, also what a test
// made unwritable.
struct scratch_dir {
  std::filesystem::path path;
  scratch_dir() {
    char name[] = "/tmp/ovantic-test-XXXXXX";
    path = mkdtemp(name);
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;
  ~scratch_dir() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const auto& e : fs::recursive_directory_iterator(path, ignored)) {
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, ignored);
  }
  // The names in the directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(path)) {
      found.push_back(e.path().filename());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
};

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace ovantic::testing

#endif  // OVANTIC_TESTS_TEST_FILES_H_
