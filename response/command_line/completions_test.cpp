#include "response/command_line/completions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "response/command_line/options.h"
#include "tests/test_files.h"

namespace ovantic {
namespace {

using testing::lines_of;
using testing::words_of;

// The places of a command line: before the first subcommand, then after each.
constexpr const char* places[] = {"", "closed", "vented", "optimise"};

// Whether `place` takes `o`, read from its scope alone.
bool in_scope(const option_spec& o, std::string_view place) {
  switch (o.scope) {
    case option_scope::both:
      return true;
    case option_scope::groups:
      return place == "closed" || place == "vented";
    case option_scope::closed:
      return place == "closed";
    case option_scope::vented:
      return place == "vented";
    case option_scope::optimise:
      return place == "optimise";
    case option_scope::closed_optimise:
      return place == "closed" || place == "optimise";
    case option_scope::vented_optimise:
      return place == "vented" || place == "optimise";
    case option_scope::every_group:
      return !place.empty();
  }
  return false;
}

// The text of `script` from the first `start` on to the next `end` after it.
std::string section(const std::string& script, const std::string& start, const std::string& end) {
  const std::size_t from = script.find(start);
  if (from == std::string::npos) return {};
  return script.substr(from, script.find(end, from + start.size()) - from);
}

// `text` between its first `open` and the next `close` after it; "(none)" when it has none.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t from = text.find(open);
  if (from == std::string::npos) return "(none)";
  const std::size_t start = from + open.size();
  return text.substr(start, text.find(close, start) - start);
}

// The options that the bash script offers in `place`.
std::vector<std::string> bash_place_options(const std::string& script, const std::string& place) {
  const std::string cases = section(script, "case $group in", "esac");
  return words_of(between(section(cases, "'" + place + "')", ";;"), "options='", "'"));
}

// The names that the zsh script hands _arguments in `place`.
std::vector<std::string> zsh_place_names(const std::string& script, const std::string& place) {
  const std::string cases = section(script, "case $group in", "esac");
  return words_of(between(section(cases, "('" + place + "')", ";;"), "names=( ", " )"));
}

// `quoted` without the single quotes of the shell, each '\'' a quote again.
std::string unquoted(const std::string& quoted) {
  std::string text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    text += quoted[i];
    if (quoted.compare(i, 4, "'\\''") == 0) i += 3;
  }
  return text;
}

// The _arguments word of each option in the zsh script, by the option's name, unquoted.
std::map<std::string, std::string> zsh_argument_words(const std::string& script) {
  std::map<std::string, std::string> arguments;
  for (const std::string& line : lines_of(section(script, "  argument_of=(\n", "\n  )"))) {
    if (!line.starts_with("    '")) continue;
    const std::size_t gap = line.find("' '");
    arguments[unquoted(line.substr(4, gap - 3))] = unquoted(line.substr(gap + 2));
  }
  return arguments;
}

// The body of the bash case that completes the value of `name`.
std::string bash_value_body(const std::string& script, const std::string& name) {
  const std::string cases = section(script, "case $option in", "esac");
  for (const std::string& line : lines_of(cases)) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const std::string pattern = line.substr(start, line.find(')') - start);
    if (("|" + pattern + "|").find("|'" + name + "'|") == std::string::npos) continue;
    return section(cases, line, ";;").substr(line.size());
  }
  return "(no case)";
}

TEST(completions, each_place_offers_the_options_it_takes) {
  const std::string bash = bash_completion(companion_options());
  const std::string zsh = zsh_completion(companion_options());
  const std::map<std::string, std::string> arguments = zsh_argument_words(zsh);
  for (const std::string place : places) {
    SCOPED_TRACE("place '" + place + "'");
    std::vector<std::string> names = {"--help", "--version"};
    for (const option_spec& o : companion_options()) {
      if (in_scope(o, place)) names.emplace_back(o.name);
    }
    EXPECT_EQ(bash_place_options(bash, place), names);
    EXPECT_EQ(zsh_place_names(zsh, place), names);
  }
  // zsh's _arguments repeats an option marked "*", which a list is, and no other.
  for (const option_spec& o : companion_options()) {
    const std::string name(o.name);
    ASSERT_TRUE(arguments.contains(name)) << name;
    EXPECT_EQ(arguments.at(name).starts_with("*" + name), o.arity == option_arity::list) << name;
  }
}

// The choices as a shell yields them: each word without its escaping backslashes.
std::vector<std::string> unescaped_words(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return words_of(plain);
}

TEST(completions, a_value_completes_to_its_choices_a_file_name_or_nothing) {
  // The table has a value of each kind, so that none of the cases below goes untried.
  ASSERT_NE(find_any_option("--format"), nullptr);
  EXPECT_EQ(find_any_option("--format")->choices, "text csv json");
  ASSERT_NE(find_any_option("--svg"), nullptr);
  EXPECT_EQ(find_any_option("--svg")->value, "FILE");

  const std::string bash = bash_completion(companion_options());
  const std::map<std::string, std::string> arguments =
      zsh_argument_words(zsh_completion(companion_options()));
  for (const option_spec& o : companion_options()) {
    if (o.arity == option_arity::flag) continue;
    const std::string name(o.name);
    SCOPED_TRACE(name);
    const std::string body = bash_value_body(bash, name);
    const std::string argument = arguments.contains(name) ? arguments.at(name) : "(none)";
    const std::vector<std::string> choices = words_of(std::string(o.choices));
    const bool items = o.arity == option_arity::list || o.value == "LIST";
    if (!choices.empty() && items) {
      // The last item of a comma-separated list.
      EXPECT_EQ(unescaped_words(between(body, "_ovantic_response_items '", "'\n")), choices)
          << body;
      const std::string values = ":_values -s , " + std::string(o.value) + " ";
      const std::size_t list = argument.rfind(values);
      ASSERT_NE(list, std::string::npos) << argument;
      EXPECT_EQ(unescaped_words(argument.substr(list + values.size())), choices);
    } else if (!choices.empty()) {
      EXPECT_EQ(unescaped_words(between(body, "compgen -W '", "' -- ")), choices) << body;
      ASSERT_TRUE(argument.ends_with(")")) << argument;
      const std::size_t list = argument.rfind(":(");
      ASSERT_NE(list, std::string::npos) << argument;
      EXPECT_EQ(unescaped_words(argument.substr(list + 2, argument.size() - list - 3)), choices);
    } else if (o.value == "FILE") {
      EXPECT_NE(body.find("compgen -f -- \"$value\""), std::string::npos) << body;
      EXPECT_TRUE(argument.ends_with(":_files")) << argument;
    } else {
      EXPECT_EQ(body, "\n            ");
      EXPECT_TRUE(argument.ends_with(": ")) << argument;
    }
  }
}

// A file that holds `text` while it lives.
struct script_file {
  std::string path = "/tmp/ovantic-completions-XXXXXX";
  explicit script_file(const std::string& text) {
    const int fd = mkstemp(path.data());
    if (fd >= 0) close(fd);
    std::ofstream(path) << text;
  }
  ~script_file() { std::remove(path.c_str()); }
};

// The standard output of `command` run by sh, or "(failed)" when it did not exit with 0.
std::string output_of(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "(failed)";
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "(failed)";
}

// The command that completes, with the bash script at `path`, the words appended to it (the
// cursor on the last) and prints the replies, one a line; an empty line for none.
std::string bash_run(const std::string& path) {
  return "bash --norc --noprofile -c 'source \"$1\" && COMP_WORDS=(\"${@:2}\") && "
         "COMP_CWORD=$(($# - 2)) && _ovantic_response && "
         "printf \"%s\\n\" \"${COMPREPLY[@]}\"' bash " +
         path;
}

// An option of each scope and arity, which the companion's table does not all have.
constexpr option_spec scoped_options[] = {
    {"--run", option_arity::one, option_scope::both, "N", "once in the command line"},
    {"--runs", option_arity::list, option_scope::both, "N", "a list of the whole run"},
    {"--group", option_arity::one, option_scope::groups, "N", "once in each group"},
    {"--groups", option_arity::list, option_scope::groups, "N", "a list of each group"},
    {"--shut", option_arity::flag, option_scope::closed, "", "a flag of closed"},
    {"--open", option_arity::one, option_scope::vented, "N", "once in each vented group"},
};

TEST(completions, bash_offers_an_option_again_only_where_it_may_be_given_again) {
  const script_file script(bash_completion(scoped_options));
  const std::string run = bash_run(script.path) + " ovantic-response ";
  const struct {
    const char* words;
    const char* replies;
  } cases[] = {
      {"--", "--help\n--version\n--run\n--runs\n"},
      {"closed --", "--help\n--version\n--run\n--runs\n--group\n--groups\n--shut\n"},
      {"vented --o", "--open\n"},
      {"--run 1 closed --groups 1 --r", "--runs\n"},
      {"closed --run=1 vented --r", "--runs\n"},
      {"--runs 1 --r", "--run\n--runs\n"},
      {"closed --group 1 --shut --g", "--groups\n"},
      {"closed --group 1 --shut vented --group 1 closed --",
       "--help\n--version\n--run\n--runs\n"
       "--group\n--groups\n--shut\n"},
      {"vented --open 1 vented --o", "--open\n"},
      {"--run closed --g", "\n"},
      {"--run = closed --g", "\n"},
      {"--run --help closed --g", "--group\n--groups\n"},
      {"vented --open 1 ''",
       "--help\n--version\n--run\n--runs\n--group\n--groups\nclosed\nvented\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(output_of(run + c.words), c.replies) << c.words;
  }
}

TEST(completions, zsh_drops_the_whole_runs_options_only_and_repeats_lists) {
  const std::string zsh = zsh_completion(scoped_options);
  EXPECT_EQ(words_of(between(zsh, "local -a whole=( ", " )")),
            (std::vector<std::string>{"--help", "--version", "--run"}));
  EXPECT_EQ(words_of(between(zsh, "local -a valued=( ", " )")),
            (std::vector<std::string>{"--run", "--runs", "--group", "--groups", "--open"}));
  const std::map<std::string, std::string> arguments = zsh_argument_words(zsh);
  for (const char* list : {"--runs", "--groups"}) {
    EXPECT_TRUE(arguments.at(list).starts_with(std::string("*") + list)) << list;
  }
  for (const char* once : {"--run", "--group", "--shut", "--open"}) {
    EXPECT_TRUE(arguments.at(once).starts_with(once)) << once;
  }
}

// Options whose texts a shell would take for its own syntax, and names that no word completes.
constexpr option_spec awkward_options[] = {
    {"--pick", option_arity::one, option_scope::both, "A:B", "it's [one] of: a \\ b $HOME `x`",
     unit::none, "a$b c'd e;f `g` h* i\\j k:l (m)"},
    {"--many", option_arity::list, option_scope::closed, "N]", "a list; 'quoted' [x]"},
    {"--bad name", option_arity::one, option_scope::both, "Q", "a name with a space"},
    {"-x", option_arity::flag, option_scope::both, "", "a short name"},
    {"---", option_arity::flag, option_scope::both, "", "no name"},
};

TEST(completions, texts_from_the_table_stay_literal_in_bash) {
  const script_file script(bash_completion(awkward_options));
  const std::string run = bash_run(script.path);
  EXPECT_EQ(output_of(run + " ovantic-response closed --pick ''"),
            "a$b\nc'd\ne;f\n`g`\nh*\ni\\j\nk:l\n(m)\n");
  EXPECT_EQ(output_of(run + " ovantic-response closed -"), "--help\n--version\n--pick\n--many\n");
  EXPECT_EQ(output_of(run + " ovantic-response vented --"), "--help\n--version\n--pick\n");
}

// The words of _arguments as zsh shows and inserts them: the description and message as written,
// each choice inserted as one word that the shell reads back as written.
TEST(completions, texts_from_the_table_stay_literal_in_zsh) {
  const std::string zsh = zsh_completion(awkward_options);
  const std::map<std::string, std::string> expected = {
      {"--help", "--help[show the usage, or a subcommand's options, and exit]"},
      {"--version", "--version[show the program's name and version and exit]"},
      {"--pick",
       "--pick=[it's \\[one\\] of\\: a \\\\ b $HOME `x`]:A\\:B:"
       "(a\\$b c\\'d e\\;f \\`g\\` h\\* i\\\\j k\\:l \\(m\\))"},
      {"--many", "*--many=[a list; 'quoted' \\[x\\]]:N]: "},
  };
  EXPECT_EQ(zsh_argument_words(zsh), expected);
  EXPECT_EQ(zsh_place_names(zsh, "closed"),
            (std::vector<std::string>{"--help", "--version", "--pick", "--many"}));
  EXPECT_EQ(zsh_place_names(zsh, "vented"),
            (std::vector<std::string>{"--help", "--version", "--pick"}));

  if (!output_of("command -v zsh >/dev/null").empty()) GTEST_SKIP() << "zsh is not installed";
  const script_file script(zsh);
  EXPECT_EQ(output_of("zsh -n " + script.path), "");
}

}  // namespace
}  // namespace ovantic
