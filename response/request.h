// What the companion is asked for: the driver, the wanted designs and the table's settings,
// as the command line gave them, each number already checked and held as the 32-bit value
// that the conversation would hold for the same text.
#ifndef OVANTIC_RESPONSE_REQUEST_H_
#define OVANTIC_RESPONSE_REQUEST_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "acoustics/alignments.h"
#include "response/units.h"
#include "shell/driver_params.h"

namespace ovantic {

enum class box_kind { closed, vented };

// How a design is asked for: by the value of one of its figures, or by an alignment's name.
enum class design_by {
  qtc,              // a closed box of this Qtc
  volume,           // a box of this volume (cu ft)
  f3,               // a vented box of this cut-off frequency (Hz)
  alignment,        // the vented box of the classical alignment `named`
  every_alignment,  // every classical alignment that exists for the driver
};
struct design_request {
  design_by by;
  float value = 0.0f;
  alignment named = alignment::b4;
};

enum class output_format {
  text,  // the designs' figures as '# ' lines, then the CSV table
  csv,   // the CSV table alone
  json,  // one JSON document with the figures and the table
};

// What the companion knows of the driver beyond the conversation's three figures, in SI
// units, each absent where neither the command line nor the driver file gives it.
struct driver_extras {
  std::string name;                    // from a driver file; may be empty
  std::optional<double> qes;           // given, or from the two other Qs
  std::optional<double> qms;           // likewise
  std::optional<double> re;            // ohms
  std::optional<double> sd;            // m^2
  std::optional<double> xmax;          // m
  std::optional<double> pe;            // W
  double le = 0.0;                     // H
  std::optional<double> displacement;  // m^3: the driver's own volume inside the box
};

// The vents of every vented design: `count` equal round vents of `diameter`.
struct vent_request {
  std::optional<float> diameter;  // inches, as the conversation holds a vent diameter
  int count = 1;
  double speed_limit = 17.0;  // m/s: the usual threshold of audible vent noise
};

// From a design's net volume to a box to cut, for every design: the allowances, the inside's
// shape, the boards. All lengths in metres, volumes in cubic metres.
struct build_request {
  bool asked = false;  // some option of the build was given, or the driver file's displacement
  std::optional<double> displacement;  // none: not given, taken as 0
  double vent_wall = 0.003;
  double bracing_percent = 0.0;
  double ratio[3] = {1.59, 1.0, 1.26};  // height : width : depth
  // Two of the inside's dimensions, given in place of the ratio.
  std::optional<double> height, width, depth;
  double wall = 0.018;
  unit shown = unit::millimetre;  // the unit of the first length given
  bool inches_too = false;        // a length was given in inches: show inches alongside
};

// The picture's panels.
enum class panel_kind { level, delay, spl, excursion, port, max_spl, impedance };

// Every panel once, by the name that --panels takes.
inline constexpr std::pair<std::string_view, panel_kind> panel_names[] = {
    {"level", panel_kind::level},
    {"delay", panel_kind::delay},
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

inline constexpr double default_drive_volts = 2.83;

// At most this many designs in one run, so that the run and the picture stay bounded.
inline constexpr std::size_t max_designs = 16;
inline constexpr float default_leakage_q = 7.0f;
inline constexpr int default_points_per_octave = 24;

// One subcommand's part of the command line: designs of one kind and their box's settings.
struct design_group {
  box_kind kind = box_kind::closed;
  // In command-line order; a vented group with none gives the conversation's alignment.
  std::vector<design_request> designs;
  bool filled = false;           // closed
  std::optional<float> fb;       // Hz; vented: replaces the tuning of every design but an alignment
  float ql = default_leakage_q;  // vented
  vent_request vent;             // vented
};

// An empty group of `kind`, with every setting at its default.
inline design_group group_of_kind(box_kind kind) {
  design_group g;
  g.kind = kind;
  return g;
}

struct response_request {
  driver_params driver;  // the conversation's Qts, Vas and Fs; no name
  driver_extras extras;
  double volts = default_drive_volts;  // rms
  // The limits' options that were given: without them the output is the response alone.
  bool limits_asked = false;
  // The groups in command-line order; their designs are numbered one after the other.
  std::vector<design_group> groups;
  std::optional<float> from, to;  // Hz
  int points_per_octave = default_points_per_octave;
  output_format format = output_format::text;
  std::string svg_path;            // empty: no picture; "-": the picture alone on standard output
  std::vector<panel_kind> panels;  // empty: the default panels
  build_request build;
};

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_REQUEST_H_
