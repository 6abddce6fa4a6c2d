// A design as the companion works it out: the conversation's figures and report, what makes
// it doubtful, its response, its limits and its vents.
#ifndef OVANTIC_RESPONSE_DESIGN_H_
#define OVANTIC_RESPONSE_DESIGN_H_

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
  float vb = 0.0f;                // cu ft: the box's net volume
  std::optional<float> fb;        // Hz: a vented box's tuning, the one its curve is of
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

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_DESIGN_H_
