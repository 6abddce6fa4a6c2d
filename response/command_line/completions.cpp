#include "response/command_line/completions.h"

#include <algorithm>
#include <vector>

namespace ovantic {
namespace {

// What follows an option on the command line, for its completion.
enum class value_kind {
  none,     // a flag: the next word is another option
  choices,  // one of the option's choices
  file,     // a file name
  free,     // a number or other text that nothing completes
};

value_kind kind_of(const option_spec& o) {
  if (o.arity == option_arity::flag) return value_kind::none;
  if (!o.choices.empty()) return value_kind::choices;
  if (o.value == "FILE") return value_kind::file;
  return value_kind::free;
}

// Whether the value of `o` is a comma-separated list, whose last item is the one to complete.
bool takes_items(const option_spec& o) {
  return o.arity == option_arity::list || o.value == "LIST";
}

bool is_name_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Whether `o` has a name that a shell can complete as one word: "--" and then letters,
// digits and dashes, not beginning with a dash.
bool completable(const option_spec& o) {
  if (o.name.size() < 3 || o.name.substr(0, 2) != "--" || o.name[2] == '-') return false;
  for (const char c : o.name) {
    if (!is_name_letter(c)) return false;
  }
  return true;
}

// The options that the program reads before the table's, anywhere on the command line.
constexpr option_spec program_options[] = {
    {"--help", option_arity::flag, option_scope::both, "",
     "show the usage, or a subcommand's options, and exit"},
    {"--version", option_arity::flag, option_scope::both, "",
     "show the program's name and version and exit"},
};

// The options to complete: the program's own, then those of `options` that can be
// completed, in the table's order.
std::vector<const option_spec*> completed_options(std::span<const option_spec> options) {
  std::vector<const option_spec*> found;
  for (const option_spec& o : program_options) found.push_back(&o);
  for (const option_spec& o : options) {
    if (completable(o)) found.push_back(&o);
  }
  return found;
}

// The options of `options` that `keep` holds for, in their order.
template <typename Test>
std::vector<const option_spec*> those(const std::vector<const option_spec*>& options, Test keep) {
  std::vector<const option_spec*> found;
  for (const option_spec* o : options) {
    if (keep(*o)) found.push_back(o);
  }
  return found;
}

// The options that `place` takes ("" before the first subcommand, or a subcommand).
std::vector<const option_spec*> options_of(const std::vector<const option_spec*>& options,
                                           std::string_view place) {
  return those(options, [place](const option_spec& o) { return takes(o, place); });
}

// An option given once in the whole command line: one of the whole run's, but a list.
bool once_in_run(const option_spec& o) {
  return o.scope == option_scope::both && o.arity != option_arity::list;
}

// An option given once in each subcommand's group: one of a subcommand's, but a list.
bool once_in_group(const option_spec& o) {
  return o.scope != option_scope::both && o.arity != option_arity::list;
}

bool takes_value(const option_spec& o) {
  return o.arity != option_arity::flag;
}

// The words of `text`, separated by spaces.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    const std::size_t end = text.find(' ', start);
    words.push_back(text.substr(start, end - start));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
  }
  return words;
}

// `text` as one shell word in single quotes, which both shells take literally.
std::string single_quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// `words` separated by spaces, each with a backslash before every character but letters and
// digits, so that a shell that expands them (compgen -W, zsh's eval of a list of matches)
// yields each as it is written.
std::string escaped_words(const std::vector<std::string_view>& words) {
  std::string list;
  for (const std::string_view word : words) {
    if (!list.empty()) list += ' ';
    for (const char c : word) {
      if (!is_name_letter(c) || c == '-') list += '\\';
      list += c;
    }
  }
  return list;
}

std::string escaped_choices(const option_spec& o) {
  return escaped_words(words_of(o.choices));
}

std::vector<std::string_view> subcommand_names() {
  std::vector<std::string_view> names;
  for (const subcommand_spec& sub : companion_subcommands()) names.push_back(sub.name);
  return names;
}

// The subcommands as the pattern of a case of either shell: 'closed'|'vented'.
std::string subcommand_pattern() {
  std::string pattern;
  for (const std::string_view name : subcommand_names()) {
    if (!pattern.empty()) pattern += '|';
    pattern += single_quoted(name);
  }
  return pattern;
}

// The subcommands that may follow in `place`: every one before the first; none after the
// search, a run of its own; after closed or vented, those two.
std::vector<std::string_view> following(std::string_view place) {
  std::vector<std::string_view> names;
  for (const std::string_view name : subcommand_names()) {
    if (place.empty() || (place != "optimise" && name != "optimise")) names.push_back(name);
  }
  return names;
}

// The places of a command line: "" before the first subcommand, then each subcommand.
std::vector<std::string_view> places() {
  std::vector<std::string_view> all = {""};
  for (const std::string_view name : subcommand_names()) all.push_back(name);
  return all;
}

// The names of `options` joined by `separator`, each in the form `form` gives.
template <typename Form>
std::string joined(const std::vector<const option_spec*>& options, std::string_view separator,
                   Form form) {
  std::string list;
  for (const option_spec* o : options) {
    if (!list.empty()) list += separator;
    list += form(*o);
  }
  return list;
}

std::string plain_name(const option_spec& o) {
  return std::string(o.name);
}

std::string quoted_name(const option_spec& o) {
  return single_quoted(o.name);
}

// The names of `options` between spaces, with a space before the first and after the last,
// for a match of " --name ". Names that can be completed need no quotes.
std::string spaced_names(const std::vector<const option_spec*>& options) {
  std::string names = " ";
  for (const option_spec* o : options) {
    names += o->name;
    names += ' ';
  }
  return names;
}

// ---- bash

constexpr std::string_view bash_head =
    R"(# bash completion for ovantic-response                    -*- shell-script -*-
# Made from the program's option table by completions_generator: change the table, not this.

# Sets COMPREPLY to the completions of the last item of a list that value holds: each of
# the words of $1 that begins with what follows the value's last comma, after the items
# before it ("b4,q" completes to "b4,qb3").
_ovantic_response_items()
{
    local head=
    [[ $value == *,* ]] && head=${value%,*},
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "${value##*,}")
    COMPREPLY=("${COMPREPLY[@]/#/"$head"}")
}

# When the word under the cursor is an option's value, sets COMPREPLY to its completions:
# one of its choices, a file name, or nothing for a number; returns 1 when it is not. Bash
# splits "--svg=FILE" into three words, "--svg", "=" and "FILE", unless "=" is taken out of
# COMP_WORDBREAKS; then the value is the part of the word after the "=". A word that begins
# with "--" is an option, not a value, unless it follows the "=".
_ovantic_response_value()
{
    local option=$prev value=$cur prefix=
    if [[ $cur == = ]]; then
        value=
    elif [[ $prev == = ]]; then
        option=
        (( COMP_CWORD > 2 )) && option=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} value=${cur#*=} prefix=${cur%%=*}=
    elif [[ $cur == --* ]]; then
        return 1
    fi
    case $option in
)";

constexpr std::string_view bash_value_tail = R"(        *)
            return 1
            ;;
    esac
    COMPREPLY=("${COMPREPLY[@]/#/"$prefix"}")
}

# Reads the words of the command line but the one under the cursor as the program reads
# them, and sets group to the subcommand whose group holds the cursor (empty before the
# first subcommand) and given to the options, between spaces, that may not be given again
# there: those of the whole run given anywhere, and those of a group given in that group.
# A word after an option that takes a value is its value unless it begins with "--"; the
# word after its "=" is its value whatever it is.
_ovantic_response_words()
{
)";

constexpr std::string_view bash_words_body = R"(    local word name i pending= inside=' ' after=
    group= given=' '
    for (( i = 1; i < ${#COMP_WORDS[@]}; i++ )); do
        word=${COMP_WORDS[i]}
        if (( i == COMP_CWORD )); then
            pending=
            continue
        fi
        case $pending in
            next)
                pending=
                [[ $word == = ]] && pending=any
                [[ $word == = || $word != --* ]] && continue
                ;;
            any)
                pending=
                continue
                ;;
        esac
        case $word in
)";

constexpr std::string_view bash_words_tail = R"()
                if (( i < COMP_CWORD )); then
                    group=$word inside=' '
                else
                    after=1
                fi
                ;;
            --*)
                name=${word%%=*}
                [[ $word != *=* && $valued == *" $name "* ]] && pending=next
                if [[ $whole == *" $name "* ]]; then
                    given+="$name "
                elif [[ -z $after && $grouped == *" $name "* ]]; then
                    inside+="$name "
                fi
                ;;
        esac
    done
    given+=${inside# }
}

# Completes the word under the cursor: after an option that takes a value, its value;
# elsewhere the options that the cursor's place takes (before the first subcommand those of
# the whole run, after a subcommand its own as well), but those given where they may be
# given once, and the subcommands, each of which begins another group.
_ovantic_response()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    _ovantic_response_value && return 0
    local group given options subcommands word offered=()
    _ovantic_response_words
    case $group in
)";

constexpr std::string_view bash_tail = R"(    for word in $options; do
        [[ $given == *" $word "* ]] || offered+=("$word")
    done
    mapfile -t COMPREPLY < <(compgen -W "${offered[*]} $subcommands" -- "$cur")
}
complete -F _ovantic_response ovantic-response
)";

// The case for the value of any of `names`, which runs `body` (lines already indented);
// nothing when `names` is empty.
std::string bash_value_case(const std::vector<const option_spec*>& names, std::string_view body) {
  if (names.empty()) return {};
  return "        " + joined(names, "|", quoted_name) + ")\n" + std::string(body) +
         "            ;;\n";
}

// The cases of an option's value: the choices of each option that has them, file names,
// and nothing for the other options that take a value.
std::string bash_value_cases(const std::vector<const option_spec*>& options) {
  std::string cases;
  std::vector<const option_spec*> files, free;
  for (const option_spec* o : options) {
    const value_kind kind = kind_of(*o);
    if (kind == value_kind::file) files.push_back(o);
    if (kind == value_kind::free) free.push_back(o);
    if (kind != value_kind::choices) continue;
    const std::string words = single_quoted(escaped_choices(*o));
    cases +=
        bash_value_case({o}, takes_items(*o) ? "            _ovantic_response_items " + words + "\n"
                                             : "            mapfile -t COMPREPLY < <(compgen -W " +
                                                   words + " -- \"$value\")\n");
  }
  cases += bash_value_case(files,
                           "            compopt -o filenames 2>/dev/null\n"
                           "            mapfile -t COMPREPLY < <(compgen -f -- \"$value\")\n");
  return cases + bash_value_case(free, "");
}

// The lists that _ovantic_response_words reads the words by: the options that take a value,
// those given once in the whole command line and those given once in each group.
std::string bash_word_lists(const std::vector<const option_spec*>& options) {
  return "    local valued=" + single_quoted(spaced_names(those(options, takes_value))) +
         "\n    local whole=" + single_quoted(spaced_names(those(options, once_in_run))) +
         "\n    local grouped=" + single_quoted(spaced_names(those(options, once_in_group))) + "\n";
}

// The case of each place: the options it takes, and the subcommands that may follow.
std::string bash_place_cases(const std::vector<const option_spec*>& options) {
  std::string cases;
  for (const std::string_view place : places()) {
    cases += "        " + single_quoted(place) + ")\n            options=";
    cases += single_quoted(joined(options_of(options, place), " ", plain_name));
    cases += "\n            subcommands=" + single_quoted(escaped_words(following(place)));
    cases += "\n            ;;\n";
  }
  return cases + "    esac\n";
}

// ---- zsh

constexpr std::string_view zsh_head = R"(#compdef ovantic-response
# zsh completion for ovantic-response.
# Made from the program's option table by completions_generator: change the table, not this.

# Sets start and end to the first and the last of the words of the group that holds the
# cursor, from its subcommand (or the program's name, before the first) to the word before
# the next subcommand, and group to that subcommand. A word after an option that takes a
# value (one of valued) is its value unless it begins with "--".
_ovantic-response-group() {
)";

constexpr std::string_view zsh_group_body = R"(  local word pending=
  local -i i
  for (( i = 2; i <= $#words; i++ )); do
    word=$words[i]
    if (( i == CURRENT )) || [[ -n $pending && $word != --* ]]; then
      pending=
      continue
    fi
    pending=
    case $word in
)";

constexpr std::string_view zsh_group_tail = R"()
        if (( i > CURRENT )); then
          end=$(( i - 1 ))
          return
        fi
        group=$word start=$i
        ;;
      (--*=*) ;;
      (--*) (( ${valued[(Ie)$word]} )) && pending=1 ;;
    esac
  done
}

# Sets given to the options of the whole run, given once in the command line, that are given
# outside the words from start to end. A word that begins with "--" is never a value.
_ovantic-response-given() {
)";

constexpr std::string_view zsh_given_body = R"(  local word
  local -i i
  for (( i = 2; i <= $#words; i++ )); do
    (( i == CURRENT || (i >= start && i <= end) )) && continue
    word=${words[i]%%=*}
    (( ${whole[(Ie)$word]} )) && given+=( $word )
  done
}

# Completes as the bash completion does. The words of the cursor's group go to _arguments,
# which completes a value, and each option once unless it takes a list, with the options
# that the group takes but those of the whole run given in another group, and the
# subcommands, each of which begins another group. A word under the cursor that begins with
# "--" is an option, not the value of the option before it, which is handed on as given
# with an empty value, since _arguments would take the word for that value.
_ovantic-response() {
  local curcontext=$curcontext state state_descr line group= word ret=1
  local -A opt_args argument_of
  local -a given arguments names subcommands=(
)";

constexpr std::string_view zsh_words_start = R"(  )
)";

constexpr std::string_view zsh_words_middle = R"(  local -i start=1 end=$#words
  _ovantic-response-group
  _ovantic-response-given
  argument_of=(
)";

constexpr std::string_view zsh_place_start = R"(  )
  case $group in
)";

constexpr std::string_view zsh_tail = R"(  esac
  for word in $names; do
    (( ${given[(Ie)$word]} )) || arguments+=( $argument_of[$word] )
  done
  words=( "${(@)words[start,end]}" )
  (( CURRENT -= start - 1 ))
  if [[ $words[CURRENT] == --* ]] && (( ${valued[(Ie)$words[CURRENT-1]]} )); then
    words[CURRENT-1]+==
  fi
  [[ -n $group ]] && curcontext=${curcontext%:*:*}:ovantic-response-$group:
  _arguments -C $arguments '*: :->subcommand' && ret=0
  if [[ $state == subcommand ]]; then
    _describe -t subcommands subcommand subcommands && ret=0
  fi
  return ret
}

_ovantic-response "$@"
)";

// `text` for a description of _arguments, in brackets: a backslash before each backslash
// and bracket, which would end the text there, and before each colon.
std::string zsh_description(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\' || c == '[' || c == ']' || c == ':') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// `text` for a message of _arguments or a name for _describe, which end at a colon: a
// backslash before each colon. zsh keeps any other backslash as it is.
std::string zsh_message(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == ':') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// What completes the value of `o` in the _arguments word of an option, after its message.
std::string zsh_action(const option_spec& o) {
  std::string action;
  switch (kind_of(o)) {
    case value_kind::choices:
      // A list's items separated by commas, each word once; or one word.
      if (takes_items(o)) return "_values -s , " + zsh_message(o.value) + ' ' + escaped_choices(o);
      action += '(';
      action += escaped_choices(o);
      action += ')';
      return action;
    case value_kind::file:
      return "_files";
    case value_kind::none:
    case value_kind::free:
      break;
  }
  return " ";  // a message and no matches
}

// The _arguments word of `o`: a list may be repeated; a value goes in the same word after
// "=" or in the next; the help is the description and the value's name the message, both
// escaped for _arguments, and the whole is quoted for the shell.
std::string zsh_argument(const option_spec& o) {
  std::string argument = o.arity == option_arity::list ? "*" : "";
  argument += o.name;
  if (o.arity != option_arity::flag) argument += '=';
  argument += '[';
  argument += zsh_description(o.help);
  argument += ']';
  if (o.arity != option_arity::flag) {
    argument += ':';
    argument += zsh_message(o.value);
    argument += ':';
    argument += zsh_action(o);
  }
  return single_quoted(argument);
}

// The lists that the functions read the words by: the options that take a value and those
// given once in the whole command line. Names that can be completed need no quotes.
std::string zsh_word_list(std::string_view name, const std::vector<const option_spec*>& options) {
  return "  local -a " + std::string(name) + "=( " + joined(options, " ", plain_name) + " )\n";
}

// The subcommands that may follow in `place`, each with its help, one a line.
std::string zsh_subcommand_list(std::string_view place, std::string_view indent) {
  std::string list;
  for (const subcommand_spec& sub : companion_subcommands()) {
    const std::vector<std::string_view> names = following(place);
    if (std::find(names.begin(), names.end(), sub.name) == names.end()) continue;
    list += std::string(indent) +
            single_quoted(zsh_message(sub.name) + ":" + std::string(sub.help)) + "\n";
  }
  return list;
}

// The entries of the array of _arguments words, one for each option, by its name.
std::string zsh_argument_words(const std::vector<const option_spec*>& options) {
  std::string entries;
  for (const option_spec* o : options) {
    entries += "    " + quoted_name(*o) + ' ' + zsh_argument(*o) + '\n';
  }
  return entries;
}

// The case of each place: the names of the options it takes.
std::string zsh_place_cases(const std::vector<const option_spec*>& options) {
  std::string cases;
  for (const std::string_view place : places()) {
    cases += "    (" + single_quoted(place) + ")\n      names=( ";
    cases += joined(options_of(options, place), " ", plain_name) + " )\n";
    cases +=
        "      subcommands=(\n" + zsh_subcommand_list(place, "        ") + "      )\n      ;;\n";
  }
  return cases;
}

}  // namespace

std::string bash_completion(std::span<const option_spec> options) {
  const std::vector<const option_spec*> completed = completed_options(options);
  std::string script(bash_head);
  script += bash_value_cases(completed);
  script += bash_value_tail;
  script += bash_word_lists(completed);
  script += bash_words_body;
  script += "            " + subcommand_pattern();
  script += bash_words_tail;
  script += bash_place_cases(completed);
  return script + std::string(bash_tail);
}

std::string zsh_completion(std::span<const option_spec> options) {
  const std::vector<const option_spec*> completed = completed_options(options);
  std::string script(zsh_head);
  script += zsh_group_body;
  script += "      (" + subcommand_pattern();
  script += zsh_group_tail;
  script += zsh_word_list("whole", those(completed, once_in_run));
  script += zsh_given_body;
  script += zsh_subcommand_list("", "    ");
  script += zsh_words_start;
  script += zsh_word_list("valued", those(completed, takes_value));
  script += zsh_words_middle;
  script += zsh_argument_words(completed);
  script += zsh_place_start;
  script += zsh_place_cases(completed);
  return script + std::string(zsh_tail);
}

std::optional<std::string> completion_script(std::string_view shell) {
  if (shell == "bash") return bash_completion(companion_options());
  if (shell == "zsh") return zsh_completion(companion_options());
  return std::nullopt;
}

}  // namespace ovantic
