#include "vented_box/vented_box_calc.h"

namespace ovantic {

float alignment_volume(real vas, real qts) {
  return store(pow(qts, 2.87) * 15.0 * vas);
}

float alignment_f3(real fs, real qts) {
  return store(pow(qts, -1.4) * fs * 0.26);
}

float alignment_fb(real fs, real qts) {
  return store(pow(qts, -0.9) * 0.42 * fs);
}

float max_ref_efficiency(real vb, real f3) {
  return store(pow(f3, 3.0) * vb * 1.104e-05);
}

float app_ref_efficiency(real vb, real f3) {
  return store(pow(f3, 3.0) * vb * 7.08e-06);
}

float vented_ripple(real qts, real vas, real vb) {
  const real ratio = vas / vb;
  const real product = pow(ratio, 0.35) * qts * 2.6;
  return store(log10(product) * 20.0);
}

float f3_for_volume(real fs, real vas, real vb) {
  return store(sqrt(vas / vb) * fs);
}

float fb_for_volume(real vas, real vb, real fs) {
  return store(pow(vas / vb, 0.32) * fs);
}

float volume_for_f3(real vas, real f3, real fs) {
  // The ratio enters the square once as it is and once at 32 bits.
  const real ratio = f3 / fs;
  return store(vas / (ratio * store(ratio)));
}

float vent_length_for_diameter(real vb, real fb, real vent_diameter, real vents) {
  // Worked in litres and millimetres: 28.321 litres to the cubic foot, 25.4 mm to the inch.
  // The tuning term and the second use of the diameter are kept at 32 bits. One vent's
  // 2360 * 1 is 2360 exactly, so the count changes nothing for the conversation's vent.
  const real t =
      store(vent_formula_tuning * vents / (vent_formula_litres_per_cubic_foot * vb * fb * fb));
  const real u = 25.4 * vent_diameter;
  const real u_32 = store(u);
  return store((u * t * u_32 - u_32 * vent_formula_end_correction) * 0.03937007874015748);
}

namespace {

// Completes a design whose vb and f3 are set: fb, the ripple, then the two efficiencies.
vented_design completed(const driver_params& driver, vented_design v) {
  v.fb = fb_for_volume(driver.vas, v.vb, driver.fs);
  v.ripple = vented_ripple(driver.qts, driver.vas, v.vb);
  v.max_eff = max_ref_efficiency(v.vb, v.f3);
  v.app_eff = app_ref_efficiency(v.vb, v.f3);
  return v;
}

}  // namespace

vented_design alignment_design(const driver_params& driver) {
  const float qts = driver.qts, vas = driver.vas, fs = driver.fs;
  vented_design v;
  v.vb = alignment_volume(vas, qts);
  v.f3 = alignment_f3(fs, qts);
  v.fb = alignment_fb(fs, qts);
  v.max_eff = max_ref_efficiency(v.vb, v.f3);
  v.app_eff = app_ref_efficiency(v.vb, v.f3);
  v.ripple = vented_ripple(qts, vas, v.vb);
  return v;
}

vented_design design_for_volume(const driver_params& driver, float vb) {
  vented_design v;
  v.vb = vb;
  v.f3 = f3_for_volume(driver.fs, driver.vas, v.vb);
  return completed(driver, v);
}

vented_design design_for_f3(const driver_params& driver, float f3) {
  vented_design v;
  v.f3 = f3;
  v.vb = volume_for_f3(driver.vas, v.f3, driver.fs);
  return completed(driver, v);
}

}  // namespace ovantic
