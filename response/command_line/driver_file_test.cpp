/*
 * Writes small TOML texts to real files, reads them with read_driver_file, and compares the
 * resulting driver_file, or the exact message of the usage error, with the expected one. The
 * fixture moves the process into a scratch directory for the length of a test, so the messages
 * hold short paths such as 'w.toml'. fault_of turns a thrown error into a string, which lets the
 * refusals be checked row by row from tables. A last test, outside the fixture, reads the example
 * drivers and checks that their numbers agree with one another.
 */
#include "response/command_line/driver_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

#include "response/command_line/quantities.h"
#include "response/common/response_error.h"
#include "response/common/units.h"

namespace ovantic {

// What a failing comparison shows.
void PrintTo(const driver_file& d, std::ostream* out) {
  // PrintTo stands in driver_file's own namespace, outside the unnamed one, because GoogleTest
  // finds it by argument-dependent lookup. An absent key prints nothing, and units and bare are
  // left out, so the file text that each check streams is what identifies the row.
  const auto number = [out](const char* key, const std::optional<double>& v) {
    if (v) *out << " " << key << "=" << *v;
  };
  if (d.name) *out << " name=" << *d.name;
  number("qts", d.qts);
  number("qes", d.qes);
  number("qms", d.qms);
  number("vas", d.vas);
  number("fs", d.fs);
  number("re", d.re);
  number("sd", d.sd);
  number("xmax", d.xmax);
  number("pe", d.pe);
  number("le", d.le);
  number("displacement", d.displacement);
}

namespace {

// Each test in a fresh directory of its own, so that files have short relative names.
class driver_file_test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the assertion below: TearDown runs even after a fatal failure in SetUp, and it
    // needs a directory to go back to.
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "driver_file.XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer, and
    // dir_ can be set from pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leave the directory before deleting it; otherwise the next SetUp would ask for a current
    // path that no longer exists.
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  static void write(const std::string& path, std::string_view content) {
    // Binary mode keeps "\r\n" and stray bytes as the cases spell them. The temporary stream
    // closes at the end of the statement, so the content is on disk before the caller reads it,
    // and an existing file of that name is replaced.
    std::ofstream(path, std::ios::binary) << content;
  }

 private:
  std::filesystem::path home_;
  std::filesystem::path dir_;
};

// The message of the usage error that reading `path` gives, or "" where it gives none.
std::string fault_of(const std::string& path) {
  // Only a response_error becomes a message; an exception of another type escapes and fails the
  // test.
  try {
    read_driver_file(path);
  } catch (const response_error& e) {
    EXPECT_EQ(e.status, status_usage) << e.message;
    return e.message;
  }
  return "";
}

TEST_F(driver_file_test, gives_each_value_in_its_default_unit) {
  driver_file full;
  full.name = "Test woofer";
  full.qts = 0.38;
  full.qes = 0.42;
  full.qms = 4;
  full.vas = parse_measure("vas", "28 L", unit::cubic_foot);  // as the units reader gives it
  full.fs = 32;
  full.re = 5.6;
  full.sd = 220;
  full.xmax = 5.2;
  full.pe = 80;
  full.le = parse_measure("le", "900 uH", unit::millihenry);
  full.displacement = 0.05;
  // Sorted by key, not in file order: displacement comes last in the file and first here. vas,
  // xmax and le are missing because they are strings with units. The numbers are in shortest form,
  // so 32.0 in the file is expected as "32".
  full.bare = {{"displacement", "0.05"}, {"fs", "32"},  {"pe", "80"}, {"qes", "0.42"}, {"qms", "4"},
               {"qts", "0.38"},          {"re", "5.6"}, {"sd", "220"}};
  driver_file some;
  some.name = "A name longer than twenty-one bytes";
  // More digits than a double holds, so the value must be the nearest double. bare then carries
  // 0.7071067811865476, the shortest text that reads back as that same double.
  some.qts = std::strtod("0.70710678118654752440084436210484903928483593768847", nullptr);
  some.fs = 32;
  some.pe = 1000;
  some.bare = {{"fs", "32"}, {"pe", "1000"}, {"qts", "0.7071067811865476"}};
  // Bare volumes in litres where the file says its units are metric.
  driver_file metric;
  metric.units = unit_system::metric;
  // 62 litres at 28.316846592 litres to the cubic foot is about 2.19 cu ft; bare keeps the
  // unconverted "62".
  metric.vas = 62.0 / 28.316846592;
  metric.bare = {{"vas", "62"}};
  const struct {
    const char* content;
    driver_file expected;
  } cases[] = {
      {"name = \"Test woofer\"\nqts = 0.38\nqes = 0.42\nqms = 4\nvas = \"28 L\"\nfs = 32.0\n"
       "re = 5.6\nsd = 220\nxmax = \"5.2 mm\"\npe = 80\nle = \"900 uH\"\ndisplacement = 0.05\n",
       full},
      {"", driver_file{}},
      {"# a comment only\r\n", driver_file{}},
      {"\xef\xbb\xbfname = 'A name longer than twenty-one bytes'\r\n"
       "qts = 0.70710678118654752440084436210484903928483593768847  # in full\r\n"
       "fs = 3.2e1\r\npe = 1_000\r\n",
       some},
      {"units = \"metric\"\nvas = 62\n", metric},
  };
  for (const auto& c : cases) {
    write("w.toml", c.content);
    driver_file read = read_driver_file("w.toml");
    // Converting units may differ in the last bits, so vas gets a relative tolerance of 1e-15 and
    // is then overwritten with the expected value, leaving the exact comparison below to judge the
    // rest. With vas on one side only, nothing is copied and that comparison fails.
    if (read.vas && c.expected.vas) {
      EXPECT_NEAR(*read.vas, *c.expected.vas, 1e-15 * *read.vas) << c.content;
      read.vas = c.expected.vas;
    }
    EXPECT_EQ(read, c.expected) << c.content;
  }
}

// Messages are compared whole, so the rows quoting the TOML parser's own wording also change if
// the parser rewords them. A dotted key is reported under its first part: xmax.value makes xmax a
// table. 1e39 is finite as a double but beyond a 32-bit float, and is refused as out of range.
TEST_F(driver_file_test, names_the_file_line_and_key_of_a_fault) {
  constexpr const char* quantity = "takes a number or a string with a number and a unit";
  const struct {
    const char* path;
    const char* content;  // nullptr: no such file
    std::string message;
  } cases[] = {
      {"w.toml", "qts = 0.4\nvass = 1\n",
       "'w.toml':2: key 'vass': not a key of a driver file (name, units, qts, qes, qms, vas, fs, "
       "re, sd, xmax, pe, le or displacement)"},
      {"w.toml", "\"v\\u0001\" = 1\n",
       "'w.toml':1: key 'v\\x01': not a key of a driver file (name, units, qts, qes, qms, vas, fs, "
       "re, sd, xmax, pe, le or displacement)"},
      {"w.toml", "qts = true\n", "'w.toml':1: key 'qts': takes a number, not a boolean"},
      {"w.toml", "units = \"imperial\"\n",
       "'w.toml':1: key 'units': 'imperial' is not a system of units: conversation or metric"},
      {"w.toml", "qts = \"0.4\"\n", "'w.toml':1: key 'qts': takes a number, not a string"},
      {"w.toml", "fs = \"32\"\n", "'w.toml':1: key 'fs': '32' has no unit of frequency (Hz)"},
      {"w.toml", "fs = 1979-05-27\n",
       "'w.toml':1: key 'fs': takes a number or a string with a number and a unit, not a date"},
      {"w.toml", "vas = [1, 2]\n",
       std::string("'w.toml':1: key 'vas': ") + quantity + ", not an array"},
      {"w.toml", "[sd]\nx = 1\n",
       std::string("'w.toml':1: key 'sd': ") + quantity + ", not a table"},
      {"w.toml", "\n\nxmax.value = 5\n",
       std::string("'w.toml':3: key 'xmax': ") + quantity + ", not a table"},
      {"w.toml", "name = 8\n", "'w.toml':1: key 'name': takes a string, not an integer"},
      {"w.toml", "qts = 0.4\n\n\nvas = \"28 gal\"\n",
       "'w.toml':4: key 'vas': '28 gal' has no unit of volume (L, ft3 or m3)"},
      {"w.toml", "vas = \"28\"\n",
       "'w.toml':1: key 'vas': '28' has no unit of volume (L, ft3 or m3)"},
      {"w.toml", "re = -4\n", "'w.toml':1: key 're': '-4' is not above zero"},
      {"w.toml", "pe = 0\n", "'w.toml':1: key 'pe': '0' is not above zero"},
      {"w.toml", "fs = inf\n", "'w.toml':1: key 'fs': 'inf' is not a finite number"},
      {"w.toml", "sd = 1e39\n", "'w.toml':1: key 'sd': '1e+39' is out of range"},
      {"w.toml", "vas = 1\nvas = 2\n",
       "'w.toml':2: Error while parsing key-value pair: cannot redefine existing integer 'vas'"},
      // The parser's own description, with its bytes beyond ASCII made printable.
      {"w.toml", "\"\xc3\xa9\" = 1\n\"\xc3\xa9\" = 2\n",
       "'w.toml':2: Error while parsing key-value pair: cannot redefine existing integer "
       "'\"\\xc3\\xa9\"\\xc3\\xa9\" '"},
      {"w.toml", "qts = 0.4\nfs = \n",
       "'w.toml':2: Error while parsing key-value pair: expected value, saw '\\n'"},
      {"w.toml", "fs = \"\xff\"\n", "'w.toml':1: Encountered invalid utf-8 sequence"},
      // A quantity with its unit but without its quotes: what was meant, in plain text.
      {"w.toml", "qts = 0.4\nvas = 62 L\n",
       "'w.toml':2: Error while parsing key-value pair: expected a comment or whitespace, saw "
       "'L'; quote a quantity with its unit: vas = \"62 L\""},
      {"w.toml", "sd = 300 cm\xc2\xb2 # a comment\n",
       "'w.toml':1: Error while parsing key-value pair: expected a comment or whitespace, saw "
       "'c'; quote a quantity with its unit: sd = \"300 cm2\""},
      {"missing.toml", nullptr, "'missing.toml': cannot be read: No such file or directory"},
      {"w\x1b[31m.toml", "vas = true\n",
       std::string("'w\\x1b[31m.toml':1: key 'vas': ") + quantity + ", not a boolean"},
  };
  for (const auto& c : cases) {
    // The null check matters: a string_view cannot be built from a null pointer, and missing.toml
    // must not be created.
    if (c.content != nullptr) write(c.path, c.content);
    EXPECT_EQ(fault_of(c.path), c.message) << c.path;
  }
}

TEST_F(driver_file_test, refuses_what_is_not_a_regular_file_of_at_most_a_mebibyte) {
  std::filesystem::create_directory("dir");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);  // no writer: reading it would wait for ever
  // One '#', max_driver_file_bytes - 2 x's and a newline make 1 + 1048574 + 1 = 1048576 bytes,
  // exactly the limit. Being a comment, it parses to no keys, so size alone decides; one more
  // newline takes it over.
  std::string comment = "#" + std::string(max_driver_file_bytes - 2, 'x') + "\n";
  write("largest.toml", comment);
  write("larger.toml", comment + "\n");
  EXPECT_EQ(fault_of("largest.toml"), "");
  EXPECT_EQ(fault_of("larger.toml"), "'larger.toml': is larger than 1 MiB");
  EXPECT_EQ(fault_of("dir"), "'dir': is not a regular file");
  EXPECT_EQ(fault_of("pipe"), "'pipe': is not a regular file");
}

TEST(driver_file, reads_back_the_shipped_examples) {
  const struct {
    const char* file;
    double inches;  // the nominal size
  } cases[] = {
      {"woofer-8.toml", 8},
      {"woofer-12.toml", 12},
      {"midwoofer-6.5.toml", 6.5},
  };
  // The Qs are held to 1% of 1/Qts, closer than the 3% within which read_driver accepts a full set
  // of three.
  for (const auto& c : cases) {
    const driver_file d = read_driver_file(std::string(OVANTIC_EXAMPLES_DIR) + "/" + c.file);
    // Fatal, because the checks below dereference these values; a file lacking one ends the test
    // before the remaining files are read.
    ASSERT_TRUE(d.name && d.qts && d.qes && d.qms && d.vas && d.fs && d.re && d.sd && d.xmax &&
                d.pe && d.le && d.displacement)
        << c.file;
    EXPECT_LE(d.name->size(), 21u) << c.file;  // fits the conversation's name field
    // The total Q from its electrical and mechanical parts: 1/Qts = 1/Qes + 1/Qms.
    EXPECT_NEAR(1 / *d.qts, 1 / *d.qes + 1 / *d.qms, 0.01 / *d.qts) << c.file;
    // A cone's effective diameter is some 70 to 90 per cent of the nominal size.
    const double diameter_cm = std::sqrt(4 * *d.sd / std::acos(-1.0));
    // diameter_cm is that of a circle of area Sd, with acos(-1) as pi, and 2.54 turns inches into
    // centimetres. For the 8-inch driver the bounds are 14.2 and 18.3 cm, so Sd must lie between
    // about 159 and 263 cm²; an area given in another unit would likely fall outside.
    EXPECT_GT(diameter_cm, 0.7 * 2.54 * c.inches) << c.file;
    EXPECT_LT(diameter_cm, 0.9 * 2.54 * c.inches) << c.file;
  }
}

}  // namespace
}  // namespace ovantic
