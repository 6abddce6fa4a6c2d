// The companion's shell completions for bash and zsh, made from its option table, so that
// an option added to the table is completed without another word written here.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_COMPLETIONS_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_COMPLETIONS_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "response/command_line/options.h"

namespace ovantic {

// The bash completion script for the companion with `options`, which reads the command
// line as scan_words does: before the first subcommand it offers the options of the whole
// run, after a subcommand those and the subcommand's own, and the subcommands anywhere,
// each beginning another group, with --help and --version. An option is not offered where
// it was given once already (one of the whole run anywhere, a group's in its group) unless
// it is a list. After an option its value: one of its choices, a file name for a FILE, or
// nothing. Every text from the table stays literal text in the script. An option whose name
// is not "--" and letters, digits and dashes is left out, since no shell word completes it.
std::string bash_completion(std::span<const option_spec> options);

// The zsh completion script (for `compinit`, as file _ovantic-response) that completes as
// bash_completion does, with each option's help as its description and each subcommand's.
std::string zsh_completion(std::span<const option_spec> options);

// The completion script for `shell`, "bash" or "zsh", from the companion's own options;
// nothing for any other shell.
std::optional<std::string> completion_script(std::string_view shell);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_COMPLETIONS_H_
