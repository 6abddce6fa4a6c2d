#include "response/command_line/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace ovantic {
namespace {

// The man page's paragraph of `name`, from its ".BI \-\-name" line to the next paragraph,
// with the markup's line ends as blanks.
std::string man_paragraph(const std::string& page, std::string_view name) {
  std::string escaped;
  for (const char c : name) escaped += c == '-' ? "\\-" : std::string(1, c);
  const std::size_t start = page.find("\n.BI " + escaped + " ");
  if (start == std::string::npos) return "";
  std::size_t end = page.find("\n.TP", start + 1);
  const std::size_t section = page.find("\n.SS", start + 1);
  if (section < end) end = section;
  std::string text = page.substr(start, end - start);
  for (char& c : text) c = c == '\n' ? ' ' : c;
  return text;
}

// Each option's default is the study's, in its help and, word for word, in the man page.
TEST(companion_options, show_the_studys_defaults_in_the_help_and_the_man_page) {
  std::ifstream file(OVANTIC_MAN_PAGE);
  std::ostringstream page;
  page << file.rdbuf();
  int with_default = 0;
  for (const option_spec& o : companion_options()) {
    if (o.default_value.empty()) continue;
    ++with_default;
    const std::string value(o.default_value);
    EXPECT_NE(o.help.find("default " + value), std::string_view::npos) << o.name << ": " << o.help;
    const std::string paragraph = man_paragraph(page.str(), o.name);
    ASSERT_FALSE(paragraph.empty()) << o.name;
    const std::regex said("(^|[ (])" + std::regex_replace(value, std::regex("[.]"), "\\.") +
                          "( [a-zA-Z/]+)? by default");
    EXPECT_TRUE(std::regex_search(paragraph, said)) << o.name << ": " << paragraph;
  }
  EXPECT_EQ(with_default, 17);
  EXPECT_EQ(find_any_option("--vent-wall")->default_value, "3");
  EXPECT_EQ(find_any_option("--ratio")->default_value, "1.59:1:1.26");
}

// The corpus of whole runs gives every option at least once, so that none goes untried.
TEST(companion_options, are_each_given_in_the_corpus_of_runs) {
  std::set<std::string> given;
  for (const auto& entry : std::filesystem::directory_iterator(OVANTIC_COMPANION_CASE_DIR)) {
    std::ifstream file(entry.path());
    bool in_args = false;
    for (std::string line; std::getline(file, line);) {
      if (line.ends_with(":") || line.rfind("status: ", 0) == 0) {
        in_args = line == "args:";
        continue;
      }
      if (!in_args) continue;
      std::istringstream words(line);
      for (std::string word; words >> word;) given.insert(word.substr(0, word.find('=')));
    }
  }
  for (const option_spec& o : companion_options()) {
    EXPECT_TRUE(given.contains(std::string(o.name))) << o.name << " is in no case";
  }
  for (const char* o : {"--help", "--version"}) EXPECT_TRUE(given.contains(o)) << o;
}

}  // namespace
}  // namespace ovantic
