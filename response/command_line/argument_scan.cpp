#include "response/command_line/argument_scan.h"

#include "response/command_line/option_values.h"
#include "response/command_line/options.h"
#include "response/common/request.h"
#include "response/common/response_error.h"

namespace ovantic {
namespace {

std::string text(std::string_view s) {
  return std::string(s);
}

bool is_subcommand(std::string_view word) {
  for (const subcommand_spec& sub : companion_subcommands()) {
    if (sub.name == word) return true;
  }
  return false;
}

// `place` is a subcommand, or empty for the options of the whole run before the first one.
[[noreturn]] void unknown(std::string_view place, std::string_view name) {
  if (const option_spec* other = find_any_option(name)) {
    const std::string owner(owners_of(other->scope));
    const bool several = owner.find(" and ") != std::string::npos;
    if (place.empty()) {
      throw usage_error(text(name) + " is an option of " + owner + ": give it after " +
                        (several ? "one of them" : owner));
    }
    throw usage_error(text(name) + " is an option of " + owner + ", not of " + text(place));
  }
  const std::string near = nearest_option(place.empty() ? "closed" : place, name);
  throw usage_error("unknown option " + quoted(name) +
                    (near.empty() ? "" : "; did you mean " + near + "?"));
}

// What the option's value is, for the message that it is missing: the first words of its
// help, before a choice or a note.
std::string wanted_value(const option_spec& o) {
  if (o.value == "FILE") return "a file name";
  std::string_view what = o.help;
  for (const std::string_view stop : {";", ", or ", " (or "}) {
    what = what.substr(0, what.find(stop));
  }
  return "a value: " + text(what);
}

// An option seen, with its first value and the group it was given in (-1: the run's), to
// tell one given twice.
struct seen_option {
  const option_spec* option;
  std::string value;
  int group;
};

void check_once(std::vector<seen_option>& seen, const option_spec& o, std::string_view value,
                int group) {
  if (o.arity == option_arity::list) return;
  // An option of the whole run is given once in it; a subcommand's once in each.
  const int place = o.scope == option_scope::both ? -1 : group;
  for (const seen_option& s : seen) {
    if (s.option != &o || s.group != place) continue;
    const std::string values =
        o.arity == option_arity::flag ? "" : " (" + quoted(s.value) + " and " + quoted(value) + ")";
    throw usage_error(text(o.name) + " is given twice" + values + "; give it once");
  }
  seen.push_back({&o, text(value), place});
}

// The words of one option at words[i], checked, as one word; moves `i` past its value.
std::string option_word(std::span<const std::string_view> words, std::size_t& i,
                        std::string_view place, std::vector<seen_option>& seen, int group) {
  const std::string_view word = words[i];
  const std::size_t equals = word.find('=');
  const std::string_view name = word.substr(0, equals);
  const option_spec* o = place.empty() ? find_option("", name) : find_option(place, name);
  if (o == nullptr) unknown(place, name);
  if (o->arity == option_arity::flag) {
    if (equals != std::string_view::npos) throw usage_error(text(name) + " takes no value");
    check_once(seen, *o, "", group);
    return text(name);
  }
  std::string_view value;
  if (equals != std::string_view::npos) {
    value = word.substr(equals + 1);
  } else if (i + 1 == words.size() || words[i + 1].substr(0, 2) == "--") {
    throw usage_error(text(name) + " needs " + wanted_value(*o));
  } else {
    value = words[++i];
  }
  if (value.empty()) {
    throw usage_error(text(name) +
                      (o->value == "FILE" ? ": the file name is empty" : ": no value given"));
  }
  check_once(seen, *o, value, group);
  return text(name) + "=" + text(value);
}

}  // namespace

scanned_words scan_words(std::span<const std::string_view> words) {
  scanned_words out;
  std::vector<seen_option> seen;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const std::string place = out.groups.empty() ? "" : out.groups.back().subcommand;
    std::vector<std::string>& into = out.groups.empty() ? out.run : out.groups.back().words;
    if (is_subcommand(word)) {
      // The search is a run of its own.
      const bool search = word == "optimise";
      if (!out.groups.empty() && (search || out.groups.front().subcommand == "optimise")) {
        throw usage_error(search && out.groups.front().subcommand == "optimise"
                              ? std::string("optimise is given twice; give it once")
                              : std::string("optimise is a run of its own: give it without "
                                            "closed or vented"));
      }
      // Each group gives at least one design, so that more groups than designs are refused
      // before their options are read.
      if (out.groups.size() == max_designs) {
        throw usage_error("at most " + std::to_string(max_designs) +
                          " designs at once, and every subcommand gives one or more");
      }
      out.groups.push_back({text(word), {}});
    } else if (word == "--") {
      throw usage_error(
          "unexpected argument '--': there are no operands to set apart from the options");
    } else if (word.substr(0, 2) == "--") {
      into.push_back(option_word(words, i, place, seen, static_cast<int>(out.groups.size())));
    } else if (word.size() > 1 && word[0] == '-') {
      unknown(place, word);
    } else if (place.empty()) {
      throw usage_error("expected a subcommand, closed, vented or optimise, not " + quoted(word));
    } else {
      throw usage_error("unexpected argument " + quoted(word) + ": " + place +
                        " takes options only");
    }
  }
  if (out.groups.empty()) {
    throw usage_error("a subcommand is required: closed, vented or optimise");
  }
  return out;
}

}  // namespace ovantic
