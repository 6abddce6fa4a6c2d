// The options of a command line as the parser read them: each occurrence's text, before any
// of it is read as a number.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_TYPED_OPTIONS_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_TYPED_OPTIONS_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovantic {

// The options of one place on the command line: the whole run's part, or one subcommand's.
struct typed_options {
  std::map<std::string, std::string, std::less<>> singles;  // options given once; "" if not
  std::map<std::string, std::vector<std::string>, std::less<>> values;  // list options
  std::map<std::string, bool, std::less<>> flags;
  // The design options' occurrences in command-line order: the option and its text.
  std::vector<std::pair<std::string, std::string>> designs;
  // Every option's name, in the order given.
  std::vector<std::string> order;

  // The text of an option given once, or nullptr.
  // (A value is never empty: the command line's check refuses one.)
  const std::string* one(std::string_view name) const {
    if (const auto single = singles.find(name); single != singles.end()) {
      return single->second.empty() ? nullptr : &single->second;
    }
    const auto found = values.find(name);
    return found == values.end() || found->second.empty() ? nullptr : &found->second.front();
  }
  bool flag(std::string_view name) const {
    const auto found = flags.find(name);
    return found != flags.end() && found->second;
  }
};

// A whole command line: the run's part and each subcommand's, in order.
struct typed_run {
  typed_options run;
  std::vector<std::pair<std::string, typed_options>> groups;  // the subcommand and its options

  // An option of the whole run wherever it was given: before the subcommands or after one.
  const std::string* one(std::string_view name) const {
    if (const std::string* text = run.one(name)) return text;
    for (const auto& group : groups) {
      if (const std::string* text = group.second.one(name)) return text;
    }
    return nullptr;
  }
};

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_TYPED_OPTIONS_H_
