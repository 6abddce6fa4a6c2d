// The designs that the companion is asked for, worked out by the conversation's own
// calculations, so that their figures agree with it to the last digit.
#ifndef OVANTIC_RESPONSE_DESIGNS_H_
#define OVANTIC_RESPONSE_DESIGNS_H_

#include <optional>
#include <string>
#include <vector>

#include "acoustics/transfer.h"
#include "response/limits_model.h"
#include "response/request.h"

namespace ovantic {

// One figure of the conversation's formulas, as its report prints it.
struct formula_figure {
  const char* key;  // "vb_cu_ft", "qtc", ...
  float value;
  int decimals;
};

// The vents of a vented design, with the length the conversation's formula gives them.
struct design_vent {
  int count = 1;
  float diameter = 0.0f;  // inches
  float length = 0.0f;    // inches; zero or less where the vent is too narrow
  double area = 0.0;      // m^2, of all the vents
  double pipe_resonance_hz = 0.0;
};

struct response_design {
  box_kind kind = box_kind::closed;
  // The design by its kind, volume, tuning, Ql and fill: "closed, Vb 0.33 cu ft, Qtc 1.000,
  // Fc 79.37 Hz, unfilled".
  std::string legend;
  // Its '# ' lines: the title, then the conversation's report lines.
  std::string report;
  std::vector<formula_figure> formulas;
  std::optional<float> tuned_fb;  // Hz: the tuning that replaces the formulas' Fb
  // What makes the design doubtful or impossible, each in words.
  std::vector<std::string> warnings;
  // The response; none for a box that cannot be built.
  std::optional<high_pass> model;
  // What it can take, where the driver's parameters allow; never without a response.
  std::optional<design_limits> limits;
  std::optional<design_vent> vent;
  double f3_hz = 0.0;   // the formulas' F3
  double top_hz = 0.0;  // the highest of Fs and the design's Fc or Fb
};

// The designs of the request, in order. A box that cannot be built (a negative volume, a
// Qtc no box gives) keeps its figures, as the conversation prints them, and gets a warning
// and no response. Throws a usage error for too many designs or none, and a design fault
// for a design whose calculation meets an arithmetic fault or a domain error, where the
// conversation would stop.
std::vector<response_design> make_designs(const response_request& request);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_DESIGNS_H_
