// What the companion is asked for and the designs it works out from it.
//
// A request holds the driver, the wanted values and the table's settings as the command line
// gave them, each number already checked and held as the 32-bit value that the conversation
// would hold for the same text. The designs are worked out by the conversation's own
// calculations, so their figures agree with it to the last digit.
#ifndef OVANTIC_RESPONSE_RESPONSE_DESIGN_H_
#define OVANTIC_RESPONSE_RESPONSE_DESIGN_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "response/response_model.h"

namespace ovantic {

// Exit statuses of the companion.
inline constexpr int status_design_fault = 1;  // a design met an arithmetic fault; I/O failed
inline constexpr int status_usage = 2;         // the command line asks for something wrong

// Thrown for anything that ends a run before its output: the message names what is wrong
// and which value, without the program's name.
struct response_error {
  int status;
  std::string message;
};

enum class box_kind { closed, vented };

inline constexpr std::size_t max_designs = 16;
inline constexpr float default_leakage_q = 7.0f;

struct response_request {
  box_kind kind = box_kind::closed;
  float qts = 0.0f;
  float vas = 0.0f;  // cu ft
  float fs = 0.0f;   // Hz
  // Closed: the wanted Qtc values, then the wanted volumes. Vented: the volumes, then the
  // cut-off frequencies; neither gives the alignment.
  std::vector<float> qtc;
  std::vector<float> vb;  // cu ft
  std::vector<float> f3;  // Hz
  bool filled = false;
  std::optional<float> fb;  // Hz; replaces every vented design's tuning
  float ql = default_leakage_q;
  std::optional<float> from, to;  // Hz
  int points_per_octave = 24;
  std::string svg_path;  // empty: no picture
};

// The value of a number option: `text` read in full, locale-independently, correctly
// rounded to double and then to the nearest 32-bit float, as the conversation reads a
// typed number. Throws a usage error naming `option` and the text when the text is not a
// number, not finite, beyond the 32-bit range or not above zero.
float parse_quantity(std::string_view option, std::string_view text);
// A whole number from 1 to 1000.
int parse_points_per_octave(std::string_view text);
// `text` quoted for a message: non-printing bytes as \xHH, a long text cut short.
std::string quoted(std::string_view text);

struct response_design {
  std::string legend;  // names the design by its figures: "Qtc 0.707, Vb 1.23 cu ft"
  std::string report;  // the design's title and report lines, each behind "# "
  high_pass model;
  double f3_hz;   // the design's own F3 figure
  double top_hz;  // the highest of Fs and the design's Fc or Fb
};

// The designs of the request, in order. Throws a usage error for a request that no box can
// meet (too many designs; a Qtc that no box volume gives) and a design fault for a design
// whose calculation meets an arithmetic fault or a domain error.
std::vector<response_design> make_designs(const response_request& request);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_RESPONSE_DESIGN_H_
