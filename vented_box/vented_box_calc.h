// The vented-box formulas: the alignment from Qts, the two reference efficiencies, the
// ripple, the recalculations after a new box volume or a new cut-off frequency, and the
// length of a round vent; and the three ways a design is worked out from them.
//
// Each operation is one formula on the checked arithmetic. Arguments are 32-bit quantities
// widened exactly to `real`; the result is rounded to 32 bits. Volumes are in cubic feet,
// frequencies in hertz, the vent in inches, the ripple in decibels and the efficiencies in
// percent. Nothing is tested: an argument that makes a formula undefined raises an
// arithmetic_fault, or makes pow, sqrt or log10 write a domain message and go on with their
// substitute.
#ifndef OVANTIC_VENTED_BOX_VENTED_BOX_CALC_H_
#define OVANTIC_VENTED_BOX_VENTED_BOX_CALC_H_

#include "shell/arithmetic.h"
#include "shell/driver_params.h"

namespace ovantic {

// The box volume of the alignment for a driver. A qts of 0 gives 0.
float alignment_volume(real vas, real qts);
// The cut-off frequency of the alignment; a qts of 0 or below gives 0 after a domain message.
float alignment_f3(real fs, real qts);
// The tuning frequency of the alignment; a qts of 0 or below gives 0 after a domain message.
float alignment_fb(real fs, real qts);

// The maximum reference efficiency of a box of volume vb with cut-off f3.
float max_ref_efficiency(real vb, real f3);
// The second ("app") reference efficiency of the same box.
float app_ref_efficiency(real vb, real f3);

// 20 log10(2.6 qts (vas / vb)^0.35). A vb of 0 divides by zero; a ratio or product of 0 or
// below reaches log10 as such, whose substitute then overflows the result.
float vented_ripple(real qts, real vas, real vb);

// The cut-off frequency of a box of volume vb: sqrt(vas / vb) fs.
float f3_for_volume(real fs, real vas, real vb);
// The tuning frequency of a box of volume vb: (vas / vb)^0.32 fs.
float fb_for_volume(real vas, real vb, real fs);
// The volume that gives the cut-off f3, the inverse of f3_for_volume.
float volume_for_f3(real vas, real f3, real fs);

// The vent formula's constants: L = tuning N D^2 / (V fb^2) - end_correction D, with V in
// litres (at the formula's own litres to the cubic foot) and L and D in millimetres.
inline constexpr double vent_formula_tuning = 2360.0;
inline constexpr double vent_formula_end_correction = 0.74;
inline constexpr double vent_formula_litres_per_cubic_foot = 28.321;

// The length of a round vent of the given diameter that tunes a box of volume vb to fb, one
// of `vents` equal vents that share the tuning (2360 N D^2 / (V fb^2) - 0.74 D in litres and
// millimetres). Small diameters give negative lengths, which are returned as they are.
float vent_length_for_diameter(real vb, real fb, real vent_diameter, real vents = 1.0);

// A Qts above this gets a warning. The 32-bit qts is compared in double, so a typed 0.8
// (held as 0.800000011920929) is warned about.
inline constexpr double highest_vented_qts = 0.8;
inline bool qts_too_high_for_vented(float qts) {
  return static_cast<double>(qts) > highest_vented_qts;
}

// A vented-box design in force: every figure of the report but the driver's own. Each way
// of working one out recomputes all of it, so its fields always belong to one design.
struct vented_design {
  float vb = 0.0f;       // cubic feet
  float f3 = 0.0f;       // hertz
  float fb = 0.0f;       // hertz
  float max_eff = 0.0f;  // percent
  float app_eff = 0.0f;  // percent
  float ripple = 0.0f;   // decibels
};

// The first design for a driver, from the alignment formulas.
vented_design alignment_design(const driver_params& driver);
// The design for a box of volume `vb`; the efficiencies use the f3 worked out from it.
vented_design design_for_volume(const driver_params& driver, float vb);
// The design with cut-off `f3`; everything else follows from the volume worked out from it.
vented_design design_for_f3(const driver_params& driver, float f3);

}  // namespace ovantic

#endif  // OVANTIC_VENTED_BOX_VENTED_BOX_CALC_H_
