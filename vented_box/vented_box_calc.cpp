#include "vented_box/vented_box_calc.h"

#include "shell/arithmetic.h"

namespace ovantic {
namespace {

// An intermediate value rounded to 32 bits, for the few places where a formula keeps one
// at that precision and goes on computing with it.
real rounded(real value) {
  return static_cast<double>(store(value));
}

}  // namespace

float alignment_volume(double vas, double qts) {
  const real compliance = vas, q = qts;
  return store(pow(q, 2.87) * 15.0 * compliance);
}

float alignment_f3(double fs, double qts) {
  const real resonance = fs, q = qts;
  return store(pow(q, -1.4) * resonance * 0.26);
}

float alignment_fb(double fs, double qts) {
  const real resonance = fs, q = qts;
  return store(pow(q, -0.9) * 0.42 * resonance);
}

float max_ref_efficiency(double vb, double f3) {
  const real volume = vb, cutoff = f3;
  return store(pow(cutoff, 3.0) * volume * 1.104e-05);
}

float app_ref_efficiency(double vb, double f3) {
  const real volume = vb, cutoff = f3;
  return store(pow(cutoff, 3.0) * volume * 7.08e-06);
}

float vented_ripple(double qts, double vas, double vb) {
  const real q = qts, compliance = vas, volume = vb;
  const real ratio = compliance / volume;
  const real product = pow(ratio, 0.35) * q * 2.6;
  return store(log10(product) * 20.0);
}

float f3_for_volume(double fs, double vas, double vb) {
  const real resonance = fs, compliance = vas, volume = vb;
  return store(sqrt(compliance / volume) * resonance);
}

float fb_for_volume(double vas, double vb, double fs) {
  const real compliance = vas, volume = vb, resonance = fs;
  return store(pow(compliance / volume, 0.32) * resonance);
}

float volume_for_f3(double vas, double f3, double fs) {
  const real compliance = vas, cutoff = f3, resonance = fs;
  // The ratio enters the square once as it is and once at 32 bits.
  const real ratio = cutoff / resonance;
  const real ratio_32 = rounded(ratio);
  return store(compliance / (ratio * ratio_32));
}

float vent_length_for_diameter(double vb, double fb, double vent_diameter) {
  const real volume = vb, tuning = fb, diameter = vent_diameter;
  // Worked in litres and millimetres: 28.321 litres to the cubic foot, 25.4 mm to the inch.
  // The tuning term and the second use of the diameter are kept at 32 bits.
  const real t = rounded(real(2360.0) / (real(28.321) * volume * tuning * tuning));
  const real u = real(25.4) * diameter;
  const real u_32 = rounded(u);
  return store((u * t * u_32 - u_32 * 0.74) * 0.03937007874015748);
}

}  // namespace ovantic
