#include "response/command_line/driver_request.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "response/common/response_error.h"

namespace ovantic {
namespace {

using options = std::map<std::string, std::string, std::less<>>;

driver_reading read(const options& given) {
  return read_driver("vented", [&](std::string_view option) -> const std::string* {
    const auto found = given.find(option);
    return found == given.end() ? nullptr : &found->second;
  });
}

std::string message_of(const options& given) {
  try {
    read(given);
  } catch (const response_error& e) {
    EXPECT_EQ(e.status, status_usage);
    return e.message;
  }
  return "";
}

// Any two Qs give the third by 1/Qts = 1/Qes + 1/Qms; three must agree within 3% of the Qts
// given, and then make one set in which Qts governs.
TEST(read_driver, makes_the_three_qs_whole_from_any_two) {
  const struct {
    const char *qts, *qes, *qms;
    double want_qts, want_qes, want_qms;
  } cases[] = {
      {"0.4", "0.5", nullptr, 0.4, 0.5, 2.0},
      {"0.4", nullptr, "2", 0.4, 0.5, 2.0},
      {nullptr, "0.5", "2", 0.4, 0.5, 2.0},
      // Half a percent off: Qes and Qms scaled by 1.005 to agree with the Qts.
      {"0.402", "0.5", "2", 0.402, 0.5025, 2.01},
  };
  for (const auto& c : cases) {
    options given = {{"--vas", "2"}, {"--fs", "30"}};
    if (c.qts != nullptr) given["--qts"] = c.qts;
    if (c.qes != nullptr) given["--qes"] = c.qes;
    if (c.qms != nullptr) given["--qms"] = c.qms;
    const driver_reading r = read(given);
    EXPECT_EQ(r.driver.conversation.qts, static_cast<float>(c.want_qts));
    EXPECT_NEAR(*r.driver.qes, c.want_qes, 1e-12);
    EXPECT_NEAR(*r.driver.qms, c.want_qms, 1e-12);
    EXPECT_TRUE(r.any_extra);
  }
  // A data sheet's Qs, each rounded to two figures: taken, and said to be scaled where the
  // scaling shows in three figures.
  const options sheet = {
      {"--qts", "0.38"}, {"--qes", "0.42"}, {"--qms", "4.5"}, {"--vas", "2"}, {"--fs", "30"}};
  EXPECT_EQ(read(sheet).notes,
            std::vector<std::string>{"Qts 0.38 as given; Qes and Qms give Qts 0.384 and are "
                                     "scaled by 0.989 to agree with it"});
  EXPECT_NEAR(*read(sheet).driver.qes, 0.42 * 0.38 / (1.0 / (1.0 / 0.42 + 1.0 / 4.5)), 1e-12);
  const options close = {
      {"--qts", "0.38"}, {"--qes", "0.42"}, {"--qms", "4"}, {"--vas", "2"}, {"--fs", "30"}};
  EXPECT_TRUE(read(close).notes.empty());  // scaled by 0.99976
  // Qes 0.5 and Qms 2 give Qts 0.4, within 3% of a Qts from 0.4 / 1.03 = 0.388350 to
  // 0.4 / 0.97 = 0.412371: either side of each end.
  const struct {
    const char* qts;
    bool taken;
  } ends[] = {{"0.3884", true}, {"0.3883", false}, {"0.4123", true}, {"0.4124", false}};
  for (const auto& e : ends) {
    const options given = {
        {"--qts", e.qts}, {"--qes", "0.5"}, {"--qms", "2"}, {"--vas", "2"}, {"--fs", "30"}};
    EXPECT_EQ(message_of(given).empty(), e.taken) << e.qts << ": " << message_of(given);
  }
  const options alone = {{"--qts", "0.4"}, {"--vas", "2"}, {"--fs", "30"}};
  EXPECT_FALSE(read(alone).driver.qes.has_value());
  EXPECT_FALSE(read(alone).any_extra);
}

TEST(read_driver, names_the_values_that_cannot_be_a_driver) {
  const struct {
    options given;
    const char* message;
  } cases[] = {
      {{{"--qts", "0.45"}, {"--qes", "0.5"}, {"--qms", "2"}, {"--vas", "2"}, {"--fs", "30"}},
       "--qts 0.45, --qes 0.5 and --qms 2 disagree: 1/Qts = 1/Qes + 1/Qms gives Qts 0.4, more "
       "than 3% from 0.45; leave one of the three out"},
      // A data sheet's two-figure Qs that give 0.399: 5% from the Qts given.
      {{{"--qts", "0.38"}, {"--qes", "0.42"}, {"--qms", "8"}, {"--vas", "2"}, {"--fs", "30"}},
       "--qts 0.38, --qes 0.42 and --qms 8 disagree: 1/Qts = 1/Qes + 1/Qms gives Qts 0.399, "
       "more than 3% from 0.38; leave one of the three out"},
      {{{"--qts", "0.5"}, {"--qes", "0.4"}, {"--vas", "2"}, {"--fs", "30"}},
       "--qes 0.4 must be above --qts 0.5: 1/Qts = 1/Qes + 1/Qms"},
      {{{"--qes", "0.5"}, {"--vas", "2"}, {"--fs", "30"}},
       "vented needs --qts, or two of --qts, --qes and --qms: the driver's Q"},
      {{{"--qts", "0.4"}, {"--fs", "30"}},
       "vented needs --vas: the driver's equivalent compliance volume (cu ft, or L, ft3, m3)"},
      {{{"--qts", "0.4"}, {"--vas", "28 gal"}, {"--fs", "30"}},
       "--vas: '28 gal' has no unit of volume (L, ft3 or m3)"},
      {{{"--qts", "0.4"}, {"--vas", "2"}, {"--fs", "30"}, {"--xmax", "0"}},
       "--xmax: '0' is not above zero"},
  };
  for (const auto& c : cases) EXPECT_EQ(message_of(c.given), c.message);
}

// Units turn into the conversation's cubic feet or into SI; a driver file gives what the
// command line leaves out.
TEST(read_driver, reads_units_and_lets_the_command_line_override_the_file) {
  const driver_reading litres = read({{"--qts", "0.4"},
                                      {"--vas", "28.316846592L"},
                                      {"--fs", "30"},
                                      {"--sd", "2 in2"},
                                      {"--xmax", "0.5cm"},
                                      {"--le", "500 uH"}});
  EXPECT_EQ(litres.driver.conversation.vas, 1.0f);
  EXPECT_NEAR(*litres.driver.sd, 2 * 0.0254 * 0.0254, 1e-15);
  EXPECT_NEAR(*litres.driver.xmax, 0.005, 1e-15);
  EXPECT_NEAR(litres.driver.le, 0.0005, 1e-15);

  char path[] = "/tmp/ovantic-driver-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::ofstream(path) << "name = \"test\"\nqts = 0.4\nqes = 0.5\nvas = \"56 L\"\nfs = 30\n"
                         "re = 6\npe = 50\nqms = 2\n";
  const driver_reading file =
      read({{"--driver", path}, {"--fs", "40"}, {"--qms", "2"}, {"--qes", "0.5"}});
  // One Q on the command line overrides the file's set: the file's Qes makes it whole.
  const driver_reading one_q = read({{"--driver", path}, {"--qts", "0.45"}});
  std::remove(path);
  EXPECT_EQ(one_q.driver.conversation.qts, 0.45f);
  EXPECT_NEAR(*one_q.driver.qes, 0.5, 1e-12);
  EXPECT_NEAR(*one_q.driver.qms, 4.5, 1e-9);  // 1 / (1 / 0.45 - 1 / 0.5)
  EXPECT_EQ(file.name, "test");
  EXPECT_EQ(file.driver.conversation.fs, 40.0f);  // the option wins
  EXPECT_EQ(file.driver.conversation.qts, 0.4f);
  EXPECT_NEAR(*file.driver.qms, 2.0, 1e-12);
  EXPECT_EQ(*file.driver.re, 6.0);
  EXPECT_NEAR(static_cast<double>(file.driver.conversation.vas), 56.0 / 28.316846592, 1e-6);
}

}  // namespace
}  // namespace ovantic
