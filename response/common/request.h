// What the companion is asked for: the study for the engine, each number already checked and
// held as the engine takes it, and how its results are to be shown.
#ifndef OVANTIC_RESPONSE_COMMON_REQUEST_H_
#define OVANTIC_RESPONSE_COMMON_REQUEST_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/study.h"
#include "response/common/units.h"

namespace ovantic {

enum class output_format {
  text,  // the designs' figures as '# ' lines, then the CSV table
  csv,   // the CSV table alone
  json,  // one JSON document with the figures and the table
};

// The picture's panels.
enum class panel_kind { level, delay, eq, spl, excursion, port, max_spl, impedance };

// Every panel once, by the name that --panels takes.
inline constexpr std::pair<std::string_view, panel_kind> panel_names[] = {
    {"level", panel_kind::level},
    {"delay", panel_kind::delay},
    {"eq", panel_kind::eq},
    {"spl", panel_kind::spl},
    {"excursion", panel_kind::excursion},
    {"port", panel_kind::port},
    {"max-spl", panel_kind::max_spl},
    {"impedance", panel_kind::impedance},
};

// The name that --panels takes for `kind`.
inline std::string_view panel_name(panel_kind kind) {
  for (const auto& [name, k] : panel_names) {
    if (k == kind) return name;
  }
  return "";
}

// How figures are shown: volumes and vents first in the system's units, and the build's
// lengths in the unit of the first one given, with inches alongside where one was given in
// inches.
struct display_units {
  unit_system system = unit_system::conversation;
  unit length = unit::millimetre;
  bool inches_too = false;
};

// A quantity given as a bare number and the unit it was taken in, for a warning of a number
// that makes no sense to say how to write what was probably meant.
struct bare_number {
  std::string name;  // "--vas", or "vas" of a driver file
  bool in_file = false;
  std::string text;  // the number as written
  unit taken = unit::none;
};

struct response_request {
  study asked;              // what the engine works out
  std::string driver_name;  // from a driver file; may be empty
  // What was made of the values given, in words, for the output to say: three Qs scaled to
  // agree, say.
  std::vector<std::string> notes;
  // Some parameter or option of the limits was given: without one the output is the
  // response alone.
  bool limits_asked = false;
  std::optional<double> drive_power;  // W: the drive as given in watts, rather than volts
  output_format format = output_format::text;
  std::string svg_path;            // empty: no picture; "-": the picture alone on standard output
  std::vector<panel_kind> panels;  // empty: the default panels
  display_units shown;
  // The build's options as given, for a message of a box they leave no room in: the
  // inside's shape ("--ratio 1e30:1:1", "--height 300 and --width 200"; empty for the usual
  // ratio) and whether the boards' thickness was given.
  std::string shape_given;
  bool wall_given = false;
  // The bare numbers of the quantities a warning may doubt: Vas, Sd, the vents' diameter.
  std::vector<bare_number> bare;
};

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMON_REQUEST_H_
