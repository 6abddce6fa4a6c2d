// Reads the fuzzer's bytes as a command line of the companion, its words separated by NUL
// bytes, through the argument scan, the option parser and the request. Whatever they hold,
// the result is a request (of designs or of a search), a text for standard output (the help,
// the version) or a usage error in one line; anything else is a fault. Driver files are not
// read: a --driver value names no file that is there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "response/command_line/command_line.h"
#include "response/common/response_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words = {"ovantic-response"};
  for (std::size_t start = 0; start <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    std::string word(bytes.substr(start, end - start));
    // No file is read: a driver file's path leads nowhere.
    if (words.back() == "--driver" || word.rfind("--driver=", 0) == 0) word += "/nowhere";
    words.push_back(std::move(word));
    start = end + 1;
  }
  std::vector<const char*> argv;
  argv.reserve(words.size());
  for (const std::string& w : words) argv.push_back(w.c_str());
  try {
    const ovantic::command_line line =
        ovantic::read_command_line(static_cast<int>(argv.size()), argv.data());
    if (!line.request && !line.search && line.text.empty()) std::abort();
  } catch (const ovantic::response_error& e) {
    if (e.status != ovantic::status_usage || e.message.empty() ||
        e.message.find('\n') != std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
