// A design as the engine works it out: the conversation's figures, what it is (its kind, its
// alignment, its tuning), what makes it doubtful, its response, its circuit and its vents.
#ifndef OVANTIC_ENGINE_DESIGN_H_
#define OVANTIC_ENGINE_DESIGN_H_

#include <cstddef>
#include <optional>
#include <vector>

#include "acoustics/alignments.h"
#include "acoustics/driver.h"
#include "acoustics/limits.h"
#include "acoustics/transfer.h"
#include "closed_box/closed_box_calc.h"
#include "engine/eq.h"
#include "engine/problems.h"
#include "engine/study.h"
#include "vented_box/vented_box_calc.h"

namespace ovantic {

// The vents of a vented design, with the length that the conversation's formula gives them.
struct design_vent {
  int count = 1;
  float diameter_in = 0.0f;  // as the conversation takes it
  float length_in = 0.0f;    // as its formula gives it; zero or less: too narrow
  double diameter = 0.0;     // m
  double length = 0.0;       // m
  double area = 0.0;         // m^2, of all the vents
  double pipe_resonance_hz = 0.0;
  // Whether the formula gives the vents a length at all.
  bool has_length() const { return length_in > 0.0f; }
};

// The circuit columns a design has, each only where the parameters it needs are known.
struct limit_columns {
  bool spl = false;        // Re and Qes
  bool excursion = false;  // and Sd
  bool port = false;       // a vented box with a vent
  bool max = false;        // Pe, Xmax and Sd
  bool impedance = false;  // all three Qs and Re
  bool any() const { return spl || excursion || port || max || impedance; }
};

// A design's circuit at the drive level, with its columns.
struct design_circuit {
  box_kind kind = box_kind::closed;
  driver_model driver;
  closed_circuit closed;
  vented_box vented;
  double vent_area = 0.0;  // m^2 in all; 0: no vent
  double volts = 0.0;      // rms
  power_limits limits;     // its power: the driver's rating, or the amplifier's where lower
  bool amplifier_limits_power = false;
  limit_columns columns;
  std::optional<double> target_spl;  // dB: a level wanted, where the study gives one
};

// The loudest input that no frequency of the table takes past a limit, ahead of the chain,
// and where and by what it is set; and the same without the chain.
struct flat_input {
  double power_w;
  limit_kind limit;
  double hz;
  double plain_power_w;
  limit_kind plain_limit;
  double plain_hz;
};

// A design's chain, and what it does over the table's range once that is known.
struct design_eq {
  eq_chain chain;
  std::optional<flat_input> flat;
};

struct design {
  box_kind kind = box_kind::closed;
  std::size_t number = 0;  // from 1, in the study's order
  // The conversation's figures, of the kind's formulas.
  closed_box_design closed{};  // closed
  vented_design vented{};      // vented
  bool filled = false;         // closed
  float ql = 0.0f;             // vented
  // An alignment's: its name and what the solver found.
  std::optional<alignment> named;
  std::optional<aligned_box> aligned;
  float vb = 0.0f;                // cu ft: the box's net volume
  std::optional<float> fb;        // Hz: a vented box's tuning, the one its curve is of
  std::optional<float> tuned_fb;  // Hz: where that tuning replaces the formulas' Fb
  std::vector<design_warning> warnings;
  // The response; none for a box that cannot be built.
  std::optional<high_pass> model;
  // The circuit, where the driver's parameters allow a column; never without a response.
  std::optional<design_circuit> circuit;
  std::optional<design_vent> vent;
  double f3_hz = 0.0;   // the formulas' F3
  double top_hz = 0.0;  // the highest of Fs and the design's Fc or Fb
  // The filters ahead of the driver, where the group has any; with a response only.
  std::optional<design_eq> eq;
};

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_DESIGN_H_
