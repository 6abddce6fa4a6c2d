// completions_generator: writes the companion's bash or zsh completion script, made from
// its option table, to standard output or into a file; the build installs what it makes.
//
//   completions_generator bash|zsh [FILE]
//
// Exit status: 0 written, 1 the script could not be written, 2 a usage error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "disk/atomic_file.h"
#include "response/command_line/completions.h"

namespace {

int write_file(const char* path, const std::string& script) {
  ovantic::file_replacement file;
  ovantic::file_error failed = file.prepare(path, script);
  if (!failed) failed = file.commit();
  if (!failed) return 0;
  std::fprintf(stderr, "completions_generator: %s: %s\n", path, std::strerror(failed.error));
  return 1;
}

int write_standard_output(const std::string& script) {
  if (std::fwrite(script.data(), 1, script.size(), stdout) == script.size() &&
      std::fflush(stdout) == 0) {
    return 0;
  }
  std::fprintf(stderr, "completions_generator: standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> script =
      argc == 2 || argc == 3 ? ovantic::completion_script(argv[1]) : std::nullopt;
  if (!script) {
    std::fputs("usage: completions_generator bash|zsh [FILE]\n", stderr);
    return 2;
  }
  return argc == 3 ? write_file(argv[2], *script) : write_standard_output(*script);
}
