#include "response/completions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "response/options.h"
#include "tests/test_files.h"

namespace ovantic {
namespace {

using testing::lines_of;
using testing::words_of;

constexpr const char* subcommands[] = {"closed", "vented"};

// Whether `subcommand` takes `o`, read from its scope alone.
bool in_scope(const option_spec& o, std::string_view subcommand) {
  return o.scope == option_scope::both || o.scope == option_scope::groups ||
         o.scope == (subcommand == "closed" ? option_scope::closed : option_scope::vented);
}

// The text of `script` from the first `start` on to the next `end` after it.
std::string section(const std::string& script, const std::string& start, const std::string& end) {
  const std::size_t from = script.find(start);
  if (from == std::string::npos) return {};
  return script.substr(from, script.find(end, from + start.size()) - from);
}

// The words of the bash assignment `key='...'` in the case of `subcommand`.
std::vector<std::string> bash_list(const std::string& script, const std::string& subcommand,
                                   const std::string& key) {
  const std::string c = section(script, "'" + subcommand + "')", ";;");
  const std::string assignment = section(c, key + "='", "\n");
  if (assignment.empty()) return {"(no " + key + ")"};
  return words_of(assignment.substr(key.size() + 2, assignment.size() - key.size() - 3));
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

// The _arguments words of `subcommand` in the zsh script, without their shell quotes.
std::vector<std::string> zsh_arguments(const std::string& script, const std::string& subcommand) {
  std::vector<std::string> words;
  const std::string c = section(script, "'" + subcommand + "')\n          _arguments", ";;");
  for (const std::string& line : lines_of(c)) {
    if (line.rfind("            '", 0) != 0) continue;
    // The text between ' and ' \, with each '\'' a quote again.
    const std::string quoted = line.substr(13, line.size() - 13 - 3);
    std::string argument;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
      argument += quoted[i];
      if (quoted.compare(i, 4, "'\\''") == 0) i += 3;
    }
    words.push_back(argument);
  }
  return words;
}

// The option an _arguments word is for: its name without the exclusions and the mark of a list.
std::string zsh_name(std::string argument) {
  if (argument.starts_with("(")) argument = argument.substr(argument.find(')') + 1);
  if (argument.starts_with("*")) argument = argument.substr(1);
  return argument.substr(0, argument.find_first_of("=["));
}

TEST(completions, each_subcommand_offers_its_own_options_and_repeats_only_lists) {
  const std::string bash = bash_completion(companion_options());
  const std::string zsh = zsh_completion(companion_options());
  for (const std::string subcommand : subcommands) {
    SCOPED_TRACE(subcommand);
    std::vector<std::string> names, lists;
    for (const option_spec& o : companion_options()) {
      if (!in_scope(o, subcommand)) continue;
      names.emplace_back(o.name);
      if (o.arity == option_arity::list) lists.emplace_back(o.name);
    }
    EXPECT_EQ(bash_list(bash, subcommand, "options"), names);
    EXPECT_EQ(bash_list(bash, subcommand, "repeatable"), lists);

    std::vector<std::string> zsh_names, zsh_lists;
    for (const std::string& argument : zsh_arguments(zsh, subcommand)) {
      if (argument.starts_with("(- *)--help[")) continue;
      zsh_names.push_back(zsh_name(argument));
      if (argument.starts_with("*")) zsh_lists.push_back(zsh_name(argument));
    }
    EXPECT_EQ(zsh_names, names);
    EXPECT_EQ(zsh_lists, lists);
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
  const std::string zsh = zsh_completion(companion_options());
  for (const option_spec& o : companion_options()) {
    if (o.arity == option_arity::flag) continue;
    const std::string name(o.name);
    SCOPED_TRACE(name);
    const std::string body = bash_value_body(bash, name);
    const std::vector<std::string> choices = words_of(std::string(o.choices));
    std::string zsh_action;
    if (!choices.empty()) {
      const std::string words = section(body, "compgen -W '", "' -- ");
      EXPECT_EQ(unescaped_words(words.substr(words.empty() ? 0 : 12)), choices) << body;
      zsh_action = ")";
    } else if (o.value == "FILE") {
      EXPECT_NE(body.find("compgen -f -- \"$value\""), std::string::npos) << body;
      zsh_action = ":_files";
    } else {
      EXPECT_EQ(body, "\n            ");
      zsh_action = ": ";
    }
    for (const std::string subcommand : subcommands) {
      if (!in_scope(o, subcommand)) continue;
      for (const std::string& argument : zsh_arguments(zsh, subcommand)) {
        if (zsh_name(argument) != name) continue;
        EXPECT_TRUE(argument.ends_with(zsh_action)) << argument;
        if (choices.empty()) continue;
        const std::size_t list = argument.rfind(":(");
        ASSERT_NE(list, std::string::npos) << argument;
        EXPECT_EQ(unescaped_words(argument.substr(list + 2, argument.size() - list - 3)), choices);
      }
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
  const std::string run =
      "bash --norc --noprofile -c 'source \"$1\" && COMP_WORDS=(\"${@:2}\") && "
      "COMP_CWORD=$(($# - 2)) && _ovantic_response && "
      "printf \"%s\\n\" \"${COMPREPLY[@]}\"' bash " +
      script.path;
  EXPECT_EQ(output_of(run + " ovantic-response closed --pick ''"),
            "a$b\nc'd\ne;f\n`g`\nh*\ni\\j\nk:l\n(m)\n");
  EXPECT_EQ(output_of(run + " ovantic-response closed -"), "--help\n--pick\n--many\n");
  EXPECT_EQ(output_of(run + " ovantic-response vented --"), "--help\n--pick\n");
}

// The words of _arguments as zsh shows and inserts them: the description and message as written,
// each choice inserted as one word that the shell reads back as written.
TEST(completions, texts_from_the_table_stay_literal_in_zsh) {
  const std::string zsh = zsh_completion(awkward_options);
  const std::vector<std::string> closed = zsh_arguments(zsh, "closed");
  const std::vector<std::string> expected = {
      "(- *)--help[show the options of closed and exit]",
      "--pick=[it's \\[one\\] of\\: a \\\\ b $HOME `x`]:A\\:B:"
      "(a\\$b c\\'d e\\;f \\`g\\` h\\* i\\\\j k\\:l \\(m\\))",
      "*--many=[a list; 'quoted' \\[x\\]]:N]: ",
  };
  EXPECT_EQ(closed, expected);
  EXPECT_EQ(zsh_arguments(zsh, "vented").size(), 2U);

  if (!output_of("command -v zsh >/dev/null").empty()) GTEST_SKIP() << "zsh is not installed";
  const script_file script(zsh);
  EXPECT_EQ(output_of("zsh -n " + script.path), "");
}

}  // namespace
}  // namespace ovantic
