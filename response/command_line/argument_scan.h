// The words of a command line checked against the options their place takes, before the
// parser reads them, so that every mistake gets a message in plain words.
//
// A command line is the options of the whole run (the driver, the drive, the table and the
// picture), then one or more subcommands, closed or vented, each with the designs of its
// kind and their box's options; an option of the whole run may also follow a subcommand.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_ARGUMENT_SCAN_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_ARGUMENT_SCAN_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovantic {

// One subcommand's words, each option that takes a value written as one word,
// "--name=value", so that a value that begins with a dash cannot be taken for an option.
struct scanned_group {
  std::string subcommand;  // "closed" or "vented"
  std::vector<std::string> words;
};

struct scanned_words {
  std::vector<std::string> run;  // the words before the first subcommand
  std::vector<scanned_group> groups;
};

// Checks `words`, the command line after the program's name. Throws a usage error, naming the
// option and the value and saying what would be right, for an unknown option (with the
// nearest known one), an option of another place, an option without its value (a word that
// begins with "--" is no value: write --svg=--name for a file of that name), a value given
// to a flag, an option given twice that is given once (an option of the whole run once in
// it, a subcommand's option once in each), a word that is no option, and a command line
// without a subcommand.
scanned_words scan_words(std::span<const std::string_view> words);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_ARGUMENT_SCAN_H_
