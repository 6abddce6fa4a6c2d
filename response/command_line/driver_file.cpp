#include "response/command_line/driver_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "response/command_line/option_values.h"
#include "response/command_line/quantities.h"
#include "response/common/response_error.h"
#include "response/common/units.h"
#include "shell/float_chars.h"

namespace ovantic {
namespace {

// A key whose value is a quantity, its default unit and the field that takes it.
struct quantity_key {
  std::string_view key;
  unit default_unit;
  std::optional<double> driver_file::*field;
  bool zero_is_none = false;  // 0 means none: no inductance, no volume of its own
};

constexpr std::array<quantity_key, 11> quantity_keys = {{
    {"qts", unit::none, &driver_file::qts},
    {"qes", unit::none, &driver_file::qes},
    {"qms", unit::none, &driver_file::qms},
    {"vas", unit::cubic_foot, &driver_file::vas},
    {"fs", unit::hertz, &driver_file::fs},
    {"re", unit::ohm, &driver_file::re},
    {"sd", unit::square_centimetre, &driver_file::sd},
    {"xmax", unit::millimetre, &driver_file::xmax},
    {"pe", unit::watt, &driver_file::pe},
    {"le", unit::millihenry, &driver_file::le, true},
    {"displacement", unit::cubic_foot, &driver_file::displacement, true},
}};

// The longest part of the parser's own description that a message keeps.
constexpr std::size_t longest_description = 200;

[[noreturn]] void file_fault(const std::string& path, const std::string& what) {
  throw usage_error(quoted_path(path) + ": " + what);
}

[[noreturn]] void read_fault(const std::string& path, int error) {
  file_fault(path, "cannot be read: " + std::generic_category().message(error));
}

// Closes the descriptor it holds when it goes.
class descriptor {
 public:
  explicit descriptor(int fd) : fd_(fd) {}
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  ~descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The bytes of the regular file at `path`, at most max_driver_file_bytes of them. Opened
// without waiting and refused unless regular, so that a pipe or a terminal cannot keep
// the run waiting.
std::string read_bounded(const std::string& path) {
  static_assert(max_driver_file_bytes == std::size_t{1} << 20, "the message below says 1 MiB");
  const descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) read_fault(path, errno);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) read_fault(path, errno);
  if (!S_ISREG(status.st_mode)) file_fault(path, "is not a regular file");
  std::string data;
  std::array<char, 65536> buffer{};
  for (;;) {
    if (data.size() > max_driver_file_bytes) file_fault(path, "is larger than 1 MiB");
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got == 0) return data;
    if (got > 0) {
      data.append(buffer.data(), static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      read_fault(path, errno);
    }
  }
}

std::string_view type_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a float";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

// A TOML number as text that reads back as the same double: the integer in full, the float
// in the shortest form that round-trips (or "inf", "nan").
std::string number_text(const toml::node& node) {
  if (const auto* integer = node.as_integer()) return std::to_string(integer->get());
  std::array<char, 32> text{};
  const double value = node.as_floating_point()->get();
  const auto [end, error] = float_to_chars(text.data(), text.data() + text.size(), value);
  static_cast<void>(error);  // 32 characters hold every double
  return {text.data(), end};
}

// The value of a quantity key: a number in the default unit, or a string with a unit.
double quantity_value(const std::string& where, const toml::node& node, const quantity_key& key,
                      unit_system system) {
  const unit default_unit = key.default_unit;
  const auto read = [&](std::string_view text, unit_rule rule) {
    return key.zero_is_none ? parse_measure_or_zero(where, text, default_unit, rule, system)
                            : parse_measure(where, text, default_unit, rule, system);
  };
  if (node.is_integer() || node.is_floating_point()) {
    return read(number_text(node), unit_rule::optional);
  }
  if (const auto* text = node.as_string(); text != nullptr && default_unit != unit::none) {
    return read(text->get(), unit_rule::required);
  }
  const std::string_view wanted =
      default_unit == unit::none ? "a number" : "a number or a string with a number and a unit";
  throw usage_error(where + ": takes " + std::string(wanted) + ", not " +
                    std::string(type_name(node)));
}

std::string name_value(const std::string& where, const toml::node& node) {
  if (const auto* text = node.as_string()) return text->get();
  throw usage_error(where + ": takes a string, not " + std::string(type_name(node)));
}

std::string where_of(const std::string& path, const toml::key& key) {
  return quoted_path(path) + ":" + std::to_string(key.source().begin.line) + ": key " +
         ovantic::quoted(key.str());
}

// The file's `units`, which its bare numbers are read in: the conversation's by default.
unit_system system_of(const std::string& path, const toml::table& document) {
  for (const auto& [key, node] : document) {
    if (key.str() != "units") continue;
    const std::string value = name_value(where_of(path, key), node);
    if (value == "metric") return unit_system::metric;
    if (value == "conversation") return unit_system::conversation;
    throw usage_error(where_of(path, key) + ": " + ovantic::quoted(value) +
                      " is not a system of units: conversation or metric");
  }
  return unit_system::conversation;
}

// Puts the value of one of the file's keys into `out`.
void take(driver_file& out, const std::string& path, const toml::key& key, const toml::node& node,
          unit_system system) {
  const std::string where = where_of(path, key);
  if (key.str() == "name") {
    out.name = name_value(where, node);
    return;
  }
  if (key.str() == "units") return;
  for (const quantity_key& k : quantity_keys) {
    if (key.str() == k.key) {
      out.*k.field = quantity_value(where, node, k, system);
      if (node.is_integer() || node.is_floating_point()) {
        out.bare.emplace_back(key.str(), number_text(node));
      }
      return;
    }
  }
  throw usage_error(where +
                    ": not a key of a driver file (name, units, qts, qes, qms, vas, fs, re, sd, "
                    "xmax, pe, le or displacement)");
}

// Line `number` (from 1) of `text`, without its line end; empty beyond the last.
std::string_view line_of(std::string_view text, std::size_t number) {
  for (std::size_t at = 0, line = 1; at <= text.size(); ++line) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (line == number) return text.substr(at, end - at);
    at = end + 1;
  }
  return {};
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Where a line is a key, a bare number and a unit after it ("vas = 62 L"), what it was
// meant to say: the number and its unit quoted.
std::string unquoted_quantity_hint(std::string_view line) {
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < line.size() && is_blank(line[i])) ++i;
  };
  const auto take_while = [&](auto wanted) {
    const std::size_t start = i;
    while (i < line.size() && wanted(line[i])) ++i;
    return line.substr(start, i - start);
  };
  skip_blanks();
  const std::string_view key = take_while([](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
  skip_blanks();
  if (key.empty() || i >= line.size() || line[i] != '=') return {};
  ++i;
  skip_blanks();
  const std::string_view number = take_while([](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
  });
  skip_blanks();
  const std::string_view unit_text = take_while([](char c) { return !is_blank(c) && c != '#'; });
  if (number.empty() || unit_text.empty() || unit_text.size() > 8) return {};
  const char first = unit_text[0];
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return {};
  // A unit of the table by its plain symbol, so that the message stays plain text.
  std::string symbol = printable(unit_text, 8);
  for (const unit_entry& u : unit_table()) {
    const bool other = std::find(u.others.begin(), u.others.end(), unit_text) != u.others.end();
    if (u.symbol == unit_text || (other && !unit_text.empty())) symbol = u.symbol;
  }
  return "; quote a quantity with its unit: " + printable(key, 40) + " = \"" +
         printable(number, 40) + " " + symbol + "\"";
}

toml::table parse_toml(std::string_view text, const std::string& path) {
  try {
    return toml::parse(text, std::string_view(path));
  } catch (const toml::parse_error& e) {
    const auto line = static_cast<std::size_t>(e.source().begin.line);
    throw usage_error(quoted_path(path) + ":" + std::to_string(line) + ": " +
                      printable(e.description(), longest_description) +
                      unquoted_quantity_hint(line_of(text, line)));
  }
}

}  // namespace

driver_file parse_driver_file(std::string_view text, const std::string& path) {
  const toml::table document = parse_toml(text, path);
  const unit_system system = system_of(path, document);
  driver_file out;
  out.units = system;
  for (const auto& [key, node] : document) take(out, path, key, node, system);
  return out;
}

driver_file read_driver_file(const std::string& path) {
  return parse_driver_file(read_bounded(path), path);
}

}  // namespace ovantic
