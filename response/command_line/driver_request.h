// The driver as a command line gives it: its driver file, if any, with every option given
// overriding the file's value, its three Qs made whole and checked, and its units read.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_DRIVER_REQUEST_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_DRIVER_REQUEST_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/study.h"
#include "response/common/request.h"
#include "response/common/units.h"

namespace ovantic {

// The text given for an option ("--qts"), or nullptr when the command line leaves it out.
using option_lookup = std::function<const std::string*(std::string_view option)>;

struct driver_reading {
  study_driver driver;
  std::string name;                    // from a driver file; may be empty
  std::optional<double> displacement;  // m^3: the driver's own volume inside the box
  bool any_extra = false;              // some electrical or large-signal parameter was given
  std::vector<std::string> notes;      // what was made of the values, in words
  std::vector<bare_number> bare;       // Vas and Sd where given as bare numbers
};

// Reads the driver for `subcommand`. Any two of Qts, Qes and Qms give the third by
// 1/Qts = 1/Qes + 1/Qms; all three given must agree within 3% (q_set_tolerance), and then
// Qes and Qms are scaled to the Qts, with a note that says so. Throws a usage error that
// names the values for Qs that disagree or cannot be made whole, for a missing Vas or Fs,
// and for a bad value or driver file.
// The command line's bare numbers are in `system`'s units, a driver file's in those its
// `units` key names.
driver_reading read_driver(std::string_view subcommand, const option_lookup& given,
                           unit_system system = unit_system::conversation);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_DRIVER_REQUEST_H_
