#include "engine/vent_formula.h"

#include <cmath>

#include "acoustics/units.h"
#include "shell/arithmetic.h"
#include "vented_box/vented_box_calc.h"

namespace ovantic {

float vent_length_in(float vb, float fb, float diameter_in, int count) {
  return vent_length_for_diameter(vb, fb, diameter_in, static_cast<double>(count));
}

double vent_length(float vb, float fb, double diameter, int count) {
  const float inches = static_cast<float>(diameter / metres_per_inch);
  try {
    const float length = vent_length_in(vb, fb, inches, count);
    return length > 0.0f ? static_cast<double>(length) * metres_per_inch : HUGE_VAL;
  } catch (const arithmetic_fault&) {
    return HUGE_VAL;
  }
}

double narrowest_vent(float vb, float fb, int count) {
  // tuning N D^2 / (V fb^2) = end_correction D at D = end_correction V fb^2 / (tuning N), in
  // the formula's millimetres and litres.
  const double litres = static_cast<double>(vb) * vent_formula_litres_per_cubic_foot;
  const double f = static_cast<double>(fb);
  return vent_formula_end_correction * litres * f * f / (vent_formula_tuning * count) *
         metres_per_millimetre * (1.0 + 1e-6);
}

}  // namespace ovantic
