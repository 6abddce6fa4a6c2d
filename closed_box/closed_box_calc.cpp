#include "closed_box/closed_box_calc.h"

namespace ovantic {

float effective_from_volume(real volume_factor, real vb) {
  return store(volume_factor * vb);
}

float compliance_from_volume(real vas, real effective_volume) {
  return store(vas / effective_volume);
}

float ratio_from_compliance(real compliance_ratio) {
  return store(sqrt(compliance_ratio + 1.0));
}

float q_from_ratio(real resonance_ratio, real qts) {
  return store(qts * resonance_ratio);
}

float q_with_losses(real lossless_q, real loss_q) {
  return store(1.0 / (1.0 / lossless_q + 1.0 / loss_q));
}

float q_without_losses(real qtc, real loss_q) {
  return store(1.0 / (1.0 / qtc - 1.0 / loss_q));
}

float ratio_from_q(real lossless_q, real qts) {
  return store(lossless_q / qts);
}

float compliance_from_ratio(real resonance_ratio) {
  return store(resonance_ratio * resonance_ratio - 1.0);
}

float effective_from_compliance(real vas, real compliance_ratio) {
  return store(vas / compliance_ratio);
}

float volume_from_effective(real effective_volume, real volume_factor) {
  return store(effective_volume / volume_factor);
}

float fc_from_ratio(real resonance_ratio, real fs) {
  return store(fs * resonance_ratio);
}

float term_from_qtc(real qtc) {
  return store(1.0 / (qtc * qtc) - 2.0);
}

float f3_from_fc(real fc, real response_term) {
  // With w the frequency over fc and t the response term, |H|^2 = w^4 / (w^4 + t w^2 + 1) is
  // one half at w^2 = u. s exceeds |t|, so u is positive for every finite t.
  const real s = sqrt(response_term * response_term + 4.0);
  const real u = 0.5 * (response_term + s);
  return store(fc * sqrt(u));
}

float ripple_from_term(real response_term) {
  // A peak exists only for a negative term, that is for qtc above 1 / sqrt(2).
  if (0.0 > response_term.value()) {
    return store(10.0 * log10(4.0 / (4.0 - response_term * response_term)));
  }
  return 0.0f;
}

// Between the steps every quantity is held as its 32-bit value; the next step widens it.
closed_box_design closed_box_for_qtc(const driver_params& driver, float wanted_qtc, bool filled) {
  const float qts = driver.qts, vas = driver.vas, fs = driver.fs;
  const fill_row fill = fill_table[filled ? 1 : 0];
  const float lossless_q = q_without_losses(wanted_qtc, fill.loss_q);
  const float resonance_ratio = ratio_from_q(lossless_q, qts);
  const float compliance_ratio = compliance_from_ratio(resonance_ratio);
  const float effective_volume = effective_from_compliance(vas, compliance_ratio);
  const float vb = volume_from_effective(effective_volume, fill.volume_factor);
  const float fc = fc_from_ratio(resonance_ratio, fs);
  // Rounded to 32 bits here, before both the F3 and the ripple step use it.
  const float response_term = term_from_qtc(wanted_qtc);
  const float f3 = f3_from_fc(fc, response_term);
  const float ripple = ripple_from_term(response_term);
  return {vb, wanted_qtc, fc, f3, ripple};
}

closed_box_design closed_box_for_volume(const driver_params& driver, float wanted_vb, bool filled) {
  const float qts = driver.qts, vas = driver.vas, fs = driver.fs;
  const fill_row fill = fill_table[filled ? 1 : 0];
  const float effective_volume = effective_from_volume(fill.volume_factor, wanted_vb);
  const float compliance_ratio = compliance_from_volume(vas, effective_volume);
  const float resonance_ratio = ratio_from_compliance(compliance_ratio);
  const float lossless_q = q_from_ratio(resonance_ratio, qts);
  const float qtc = q_with_losses(lossless_q, fill.loss_q);
  const float fc = fc_from_ratio(resonance_ratio, fs);
  const float response_term = term_from_qtc(qtc);
  const float f3 = f3_from_fc(fc, response_term);
  const float ripple = ripple_from_term(response_term);
  return {wanted_vb, qtc, fc, f3, ripple};
}

}  // namespace ovantic
