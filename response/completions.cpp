#include "response/completions.h"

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

// The options of `subcommand` that can be completed, in the table's order.
std::vector<const option_spec*> options_of(std::span<const option_spec> options,
                                           std::string_view subcommand) {
  std::vector<const option_spec*> found;
  for (const option_spec& o : options) {
    if (completable(o) && takes(o, subcommand)) found.push_back(&o);
  }
  return found;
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

// The choices of `o` separated by spaces, each with a backslash before every character but
// letters and digits, so that a shell that expands them (compgen -W, zsh's eval of a list
// of matches) yields each as it is written.
std::string escaped_choices(const option_spec& o) {
  std::string list;
  for (const std::string_view choice : words_of(o.choices)) {
    if (!list.empty()) list += ' ';
    for (const char c : choice) {
      if (!is_name_letter(c) || c == '-') list += '\\';
      list += c;
    }
  }
  return list;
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

// ---- bash

constexpr std::string_view bash_head =
    R"(# bash completion for ovantic-response                    -*- shell-script -*-
# Made from the program's option table by completions_generator: change the table, not this.

# Completes the word under the cursor: a subcommand first, then the options of that
# subcommand, each offered again only when it takes a list, and after an option its value:
# one of its choices, a file name, or nothing for a number.
_ovantic_response()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    if (( COMP_CWORD <= 1 )); then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W '--help --version' -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W )";

constexpr std::string_view bash_subcommand_start = R"( -- "$cur")
        fi
        return 0
    fi
    local options repeatable
    case ${COMP_WORDS[1]} in
)";

// Bash splits "--svg=FILE" into three words, "--svg", "=" and "FILE", unless "=" is taken
// out of COMP_WORDBREAKS; then the value is the part of the word after the "=".
constexpr std::string_view bash_value_start = R"(        *)
            return 0
            ;;
    esac
    local option=$prev value=$cur prefix=
    if [[ $cur == = ]]; then
        value=
    elif [[ $prev == = ]]; then
        option=
        (( COMP_CWORD > 2 )) && option=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} value=${cur#*=} prefix=${cur%%=*}=
    fi
    case $option in
)";

constexpr std::string_view bash_tail = R"(        *)
            option=
            ;;
    esac
    if [[ -n $option ]]; then
        COMPREPLY=("${COMPREPLY[@]/#/"$prefix"}")
        return 0
    fi
    local given=' ' word i
    for (( i = 2; i < ${#COMP_WORDS[@]}; i++ )); do
        word=${COMP_WORDS[i]}
        (( i != COMP_CWORD )) && [[ $word == --* ]] && given+="${word%%=*} "
    done
    local offered=(--help)
    for word in $options; do
        [[ $given == *" $word "* && $repeatable != *" $word "* ]] || offered+=("$word")
    done
    mapfile -t COMPREPLY < <(compgen -W "${offered[*]}" -- "$cur")
}
complete -F _ovantic_response ovantic-response
)";

// The case of one subcommand: the options it takes, and those of them that take a list
// (between spaces, for a match of " --name ").
std::string bash_subcommand_case(std::span<const option_spec> options, const subcommand_spec& sub) {
  const std::vector<const option_spec*> taken = options_of(options, sub.name);
  std::string lists = " ";
  for (const option_spec* o : taken) {
    if (o->arity != option_arity::list) continue;
    lists += o->name;
    lists += ' ';
  }
  std::string c = "        ";
  c += single_quoted(sub.name);
  c += ")\n            options=";
  c += single_quoted(joined(taken, " ", plain_name));
  c += "\n            repeatable=";
  c += single_quoted(lists);
  c += "\n            ;;\n";
  return c;
}

// The case for the value of any of `names`, which runs `body` (lines already indented);
// nothing when `names` is empty.
std::string bash_value_case(const std::vector<const option_spec*>& names, std::string_view body) {
  if (names.empty()) return {};
  return "        " + joined(names, "|", quoted_name) + ")\n" + std::string(body) +
         "            ;;\n";
}

// The cases of an option's value: the choices of each option that has them, file names,
// and nothing for the other options that take a value.
std::string bash_value_cases(std::span<const option_spec> options) {
  std::string cases;
  std::vector<const option_spec*> files, free;
  for (const option_spec& o : options) {
    if (!completable(o)) continue;
    const value_kind kind = kind_of(o);
    if (kind == value_kind::file) files.push_back(&o);
    if (kind == value_kind::free) free.push_back(&o);
    if (kind != value_kind::choices) continue;
    const std::string words = single_quoted(escaped_choices(o));
    cases += bash_value_case(
        {&o}, "            mapfile -t COMPREPLY < <(compgen -W " + words + " -- \"$value\")\n");
  }
  cases += bash_value_case(files,
                           "            compopt -o filenames 2>/dev/null\n"
                           "            mapfile -t COMPREPLY < <(compgen -f -- \"$value\")\n");
  return cases + bash_value_case(free, "");
}

std::string bash_subcommand_names() {
  std::string names;
  for (const subcommand_spec& sub : companion_subcommands()) {
    if (!names.empty()) names += ' ';
    names += sub.name;
  }
  return names;
}

// ---- zsh

constexpr std::string_view zsh_head = R"(#compdef ovantic-response
# zsh completion for ovantic-response.
# Made from the program's option table by completions_generator: change the table, not this.

# Completes a subcommand first, then the options of that subcommand with their help, each
# offered again only when it takes a list, and after an option its value: one of its
# choices, a file name, or nothing for a number.
_ovantic-response() {
  local curcontext=$curcontext state state_descr line ret=1
  local -A opt_args
  _arguments -C \
    '(- :)--help[show the usage and exit]' \
    '(- :)--version[show the program'\''s name and version and exit]' \
    ': :->subcommand' \
    '*:: :->option' && ret=0
  case $state in
    subcommand)
      local -a subcommands=(
)";

constexpr std::string_view zsh_options_start = R"(      )
      _describe -t subcommands subcommand subcommands && ret=0
      ;;
    option)
      curcontext=${curcontext%:*:*}:ovantic-response-${words[1]}:
      case ${words[1]} in
)";

constexpr std::string_view zsh_tail = R"(      esac
      ;;
  esac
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

std::string zsh_subcommand_list() {
  std::string list;
  for (const subcommand_spec& sub : companion_subcommands()) {
    list += "        " + single_quoted(zsh_message(sub.name) + ":" + std::string(sub.help)) + "\n";
  }
  return list;
}

// The case of one subcommand: _arguments with its help and every option it takes.
std::string zsh_subcommand_case(std::span<const option_spec> options, const subcommand_spec& sub) {
  std::string c = "        " + single_quoted(sub.name) + ")\n          _arguments \\\n";
  c +=
      "            " +
      single_quoted("(- *)--help[show the options of " + zsh_description(sub.name) + " and exit]") +
      " \\\n";
  for (const option_spec* o : options_of(options, sub.name)) {
    c += "            " + zsh_argument(*o) + " \\\n";
  }
  return c + "            && ret=0\n          ;;\n";
}

}  // namespace

std::string bash_completion(std::span<const option_spec> options) {
  std::string script(bash_head);
  script += single_quoted(bash_subcommand_names());
  script += bash_subcommand_start;
  for (const subcommand_spec& sub : companion_subcommands()) {
    script += bash_subcommand_case(options, sub);
  }
  script += bash_value_start;
  script += bash_value_cases(options);
  return script + std::string(bash_tail);
}

std::string zsh_completion(std::span<const option_spec> options) {
  std::string script(zsh_head);
  script += zsh_subcommand_list();
  script += zsh_options_start;
  for (const subcommand_spec& sub : companion_subcommands()) {
    script += zsh_subcommand_case(options, sub);
  }
  return script + std::string(zsh_tail);
}

std::optional<std::string> completion_script(std::string_view shell) {
  if (shell == "bash") return bash_completion(companion_options());
  if (shell == "zsh") return zsh_completion(companion_options());
  return std::nullopt;
}

}  // namespace ovantic
