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

// At most this many designs in one run, so that the run and the picture stay bounded.
inline constexpr std::size_t max_designs = 16;
inline constexpr float default_leakage_q = 7.0f;
inline constexpr int default_points_per_octave = 24;

struct response_request {
  box_kind kind = box_kind::closed;
  driver_params driver;  // no name
  // Closed: the wanted Qtc values, then the wanted volumes. Vented: the volumes, then the
  // cut-off frequencies; neither gives the alignment.
  std::vector<float> qtc;
  std::vector<float> vb;  // cu ft
  std::vector<float> f3;  // Hz
  bool filled = false;
  std::optional<float> fb;  // Hz; replaces every vented design's tuning
  float ql = default_leakage_q;
  std::optional<float> from, to;  // Hz
  int points_per_octave = default_points_per_octave;
  std::string svg_path;  // empty: no picture
};

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_REQUEST_H_
