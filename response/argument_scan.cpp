/*
 * Walks the words after the subcommand once, looks each option name up in the option table and
 * stops at the first mistake with a usage error. Words that pass are rebuilt in their order, a
 * flag as its bare name and a valued option as one word. Options met so far are kept, so that a
 * repeat can quote both values.
 */
#include "response/argument_scan.h"

#include "response/option_values.h"
#include "response/options.h"
#include "response/response_error.h"

namespace ovantic {
namespace {

std::string text(std::string_view s) {
  return std::string(s);
}

// A name known elsewhere in the table is reported with its owner first; a near spelling is sought
// only for a name that no subcommand has.
[[noreturn]] void unknown(std::string_view subcommand, std::string_view name) {
  if (const option_spec* other = find_any_option(name)) {
    const std::string_view owner = other->scope == option_scope::closed ? "closed" : "vented";
    throw usage_error(text(name) + " is an option of " + text(owner) + ", not of " +
                      text(subcommand));
  }
  const std::string near = nearest_option(subcommand, name);
  throw usage_error("unknown option " + quoted(name) +
                    (near.empty() ? "" : "; did you mean " + near + "?"));
}

// What the option's value is, for the message that it is missing: the first words of its
// help, before a choice or a note.
std::string wanted_value(const option_spec& o) {
  if (o.value == "FILE") return "a file name";
  std::string_view what = o.help;
  // Each stop cuts what the one before it left, and an absent one keeps the whole text: "box
  // volume, or several; in order" ends as "box volume".
  for (const std::string_view stop : {";", ", or ", " (or "}) {
    what = what.substr(0, what.find(stop));
  }
  return "a value: " + text(what);
}

// An option seen, with its first value, to tell one given twice.
struct seen_option {
  const option_spec* option;
  std::string value;
};

// Entries are compared by address, so the lookup must give the same entry for a name each time.
// List options may repeat and are not recorded.
void check_once(std::vector<seen_option>& seen, const option_spec& o, std::string_view value) {
  if (o.arity == option_arity::list) return;
  for (const seen_option& s : seen) {
    if (s.option != &o) continue;
    const std::string values =
        o.arity == option_arity::flag ? "" : " (" + quoted(s.value) + " and " + quoted(value) + ")";
    throw usage_error(text(o.name) + " is given twice" + values + "; give it once");
  }
  seen.push_back({&o, text(value)});
}

}  // namespace

std::vector<std::string> checked_words(std::string_view subcommand,
                                       std::span<const std::string_view> words) {
  std::vector<std::string> out;
  std::vector<seen_option> seen;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (word.substr(0, 2) != "--" || word == "--") {
      // "--" alone and short forms such as "-x" count as unknown options; an empty word, a lone
      // dash or a plain word is an unexpected argument.
      if (word.size() > 1 && word[0] == '-') unknown(subcommand, word);
      throw usage_error("unexpected argument " + quoted(word) + ": " + text(subcommand) +
                        " takes options only");
    }
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const option_spec* o = find_option(subcommand, name);
    if (o == nullptr) unknown(subcommand, name);
    if (o->arity == option_arity::flag) {
      if (equals != std::string_view::npos) throw usage_error(text(name) + " takes no value");
      check_once(seen, *o, "");
      out.emplace_back(name);
      continue;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 == words.size() || words[i + 1].substr(0, 2) == "--") {
      throw usage_error(text(name) + " needs " + wanted_value(*o));
    } else {
      // Advancing the index keeps the loop from reading the value as an option. A single dash is
      // accepted here: --qtc -1 becomes --qtc=-1.
      value = words[++i];
    }
    if (value.empty()) {
      throw usage_error(text(name) +
                        (o->value == "FILE" ? ": the file name is empty" : ": no value given"));
    }
    check_once(seen, *o, value);
    out.push_back(text(name) + "=" + text(value));
  }
  return out;
}

}  // namespace ovantic
