// What the companion is asked for: the driver, the wanted designs and the table's settings,
// as the command line gave them, each number already checked and held as the 32-bit value
// that the conversation would hold for the same text.
#ifndef OVANTIC_RESPONSE_REQUEST_H_
#define OVANTIC_RESPONSE_REQUEST_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "shell/driver_params.h"

namespace ovantic {

enum class box_kind { closed, vented };

// How a design is asked for: by the value of one of its figures.
enum class design_by {
  qtc,     // a closed box of this Qtc
  volume,  // a box of this volume (cu ft)
  f3,      // a vented box of this cut-off frequency (Hz)
};
struct design_request {
  design_by by;
  float value;
};

enum class output_format {
  text,  // the designs' figures as '# ' lines, then the CSV table
  csv,   // the CSV table alone
  json,  // one JSON document with the figures and the table
};

// At most this many designs in one run, so that the run and the picture stay bounded.
inline constexpr std::size_t max_designs = 16;
inline constexpr float default_leakage_q = 7.0f;
inline constexpr int default_points_per_octave = 24;

struct response_request {
  box_kind kind = box_kind::closed;
  driver_params driver;  // no name
  // In command-line order; no vented design gives the alignment.
  std::vector<design_request> designs;
  bool filled = false;
  std::optional<float> fb;  // Hz; replaces every vented design's tuning
  float ql = default_leakage_q;
  std::optional<float> from, to;  // Hz
  int points_per_octave = default_points_per_octave;
  output_format format = output_format::text;
  std::string svg_path;  // empty: no picture; "-": the picture alone on standard output
};

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_REQUEST_H_
