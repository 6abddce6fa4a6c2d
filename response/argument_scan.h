// The words of a command line checked against the options their subcommand takes, before
// the parser reads them, so that every mistake gets a message in plain words.
#ifndef OVANTIC_RESPONSE_ARGUMENT_SCAN_H_
#define OVANTIC_RESPONSE_ARGUMENT_SCAN_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovantic {

// Checks `words`, the words after the subcommand `subcommand`, and yields them with every
// option that takes a value written as one word, "--name=value", so that a value that
// begins with a dash cannot be taken for an option. Throws a usage error, naming the
// option and the value and saying what would be right, for an unknown option (with the
// nearest known one), an option of the other subcommand, an option without its value (a
// word that begins with "--" is no value: write --svg=--name for a file of that name), a
// value given to a flag, an option given twice that is given once, and a word that is no
// option.
std::vector<std::string> checked_words(std::string_view subcommand,
                                       std::span<const std::string_view> words);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_ARGUMENT_SCAN_H_
