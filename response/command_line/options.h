// The companion's options: one table that declares every option once, for the parser, the
// checks of the command line's words, the help and the shell completions.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_OPTIONS_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_OPTIONS_H_

#include <span>
#include <string>
#include <string_view>

#include "response/common/units.h"

namespace ovantic {

// How an option takes its value.
enum class option_arity {
  flag,  // no value
  one,   // one value, given at most once
  list,  // a value each time it is given, each a comma-separated list
};

// Where an option may be given: `both` for an option of the whole run (before the
// subcommands or after one), `groups` for one of the designs of closed and vented (after
// each), `closed`, `vented` and `optimise` for one of that subcommand alone, and
// `closed_optimise` and `vented_optimise` for one of a box's that the search takes too, and
// `every_group` for one of all three subcommands.
enum class option_scope {
  both,
  groups,
  closed,
  vented,
  optimise,
  closed_optimise,
  vented_optimise,
  every_group,  // of closed, vented and optimise
};

struct option_spec {
  std::string_view name;  // "--qts"
  option_arity arity;
  option_scope scope;
  std::string_view value;  // what its value is, for the help and messages: "Q", "FILE"
  std::string_view help;
  // The unit of a bare number, for a quantity that may be written with a unit.
  unit default_unit = unit::none;
  // The values it takes, separated by spaces ("text csv json"), for the completions; empty
  // when any value of its kind goes (a number, a file name).
  std::string_view choices = {};
  // Its default as the help and the man page show it, a bare number in `default_unit`
  // ("3" for the vents' wall of 3 mm), from the study's own default; empty for none. In the
  // table as written, the function that gives it, and "{}" in `help` where it goes.
  std::string_view default_value = {};
  std::string (*default_of)() = nullptr;
};

// A subcommand of the companion and what it makes, for the help and the completions.
struct subcommand_spec {
  std::string_view name;  // "closed"
  std::string_view help;
};

// The companion's subcommands, closed and vented, in the order the help lists them.
std::span<const subcommand_spec> companion_subcommands();

// Every option of the companion, in the order the help lists them.
std::span<const option_spec> companion_options();

// Whether subcommand `subcommand` ("closed", "vented" or "optimise", or "" for the part of
// the command line before the subcommands) takes `option`.
bool takes(const option_spec& option, std::string_view subcommand);

// The subcommands that take an option of `scope`, in words: "closed and vented", "optimise".
std::string_view owners_of(option_scope scope);

// The option named `name` ("--qts") that `subcommand` takes, or nullptr.
const option_spec* find_option(std::string_view subcommand, std::string_view name);

// The option of any subcommand named `name`, or nullptr.
const option_spec* find_any_option(std::string_view name);

// The option of `subcommand` whose name is nearest to `name` (a letter or two off, or a
// prefix), or empty when none is near.
std::string nearest_option(std::string_view subcommand, std::string_view name);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_OPTIONS_H_
