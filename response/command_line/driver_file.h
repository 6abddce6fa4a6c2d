// A driver file: a loudspeaker driver's parameters written once in TOML and given to the
// companion with --driver FILE.
//
// The keys are name, units, qts, qes, qms, vas, fs, re, sd, xmax, pe, le and displacement
// (the driver's own volume inside the box). Each value but the name and the units is a number
// in its default unit or a string holding a number with a unit ("28 L", "5.2 mm"); units =
// "metric" makes the file's bare volumes litres rather than cubic feet. The file gives what it
// has; which of its values an option overrides is the command line's business.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_DRIVER_FILE_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_DRIVER_FILE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "response/common/units.h"

namespace ovantic {

// A file above this size is refused before it is parsed.
inline constexpr std::size_t max_driver_file_bytes = std::size_t{1} << 20;  // 1 MiB

// What a driver file gives: each value in its default unit, in double precision as the
// units reader gives it; a key that the file leaves out is absent.
struct driver_file {
  std::optional<std::string> name;  // as written, of any length
  std::optional<double> qts;
  std::optional<double> qes;
  std::optional<double> qms;
  std::optional<double> vas;                      // cu ft
  std::optional<double> fs;                       // Hz
  std::optional<double> re;                       // ohms
  std::optional<double> sd;                       // cm²
  std::optional<double> xmax;                     // mm
  std::optional<double> pe;                       // W
  std::optional<double> le;                       // mH
  std::optional<double> displacement;             // cu ft
  unit_system units = unit_system::conversation;  // of its bare numbers
  // The keys given as bare numbers, with the numbers as written ("vas", "62").
  std::vector<std::pair<std::string, std::string>> bare;

  friend bool operator==(const driver_file&, const driver_file&) = default;
};

// Reads the driver file whose text is `text`, named `path` in messages. Throws a usage error
// as read_driver_file does for what it holds.
driver_file parse_driver_file(std::string_view text, const std::string& path);

// Reads the regular file at `path`. Throws a usage error in one line, naming the file (quoted)
// and, where there is one, the line and key, when the file cannot be read, is above
// max_driver_file_bytes, is not TOML, or has a key or value that a driver file does not take.
driver_file read_driver_file(const std::string& path);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_DRIVER_FILE_H_
