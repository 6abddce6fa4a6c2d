#include "closed_box/closed_box_calc.h"

#include "shell/arithmetic.h"

namespace ovantic {
namespace {

// Between the steps every quantity is its 32-bit value; the next step gets it widened.
constexpr double wide(float quantity) {
  return static_cast<double>(quantity);
}

}  // namespace

float effective_from_volume(double volume_factor, double vb) {
  const real factor = volume_factor, volume = vb;
  return store(factor * volume);
}

float compliance_from_volume(double vas, double effective_volume) {
  const real compliance = vas, effective = effective_volume;
  return store(compliance / effective);
}

float ratio_from_compliance(double compliance_ratio) {
  const real ratio = compliance_ratio;
  return store(sqrt(ratio + 1.0));
}

float q_from_ratio(double resonance_ratio, double qts) {
  const real ratio = resonance_ratio, q = qts;
  return store(q * ratio);
}

float q_with_losses(double lossless_q, double loss_q) {
  const real one = 1.0, q = lossless_q, loss = loss_q;
  return store(one / (one / q + one / loss));
}

float q_without_losses(double qtc, double loss_q) {
  const real one = 1.0, q = qtc, loss = loss_q;
  return store(one / (one / q - one / loss));
}

float ratio_from_q(double lossless_q, double qts) {
  const real q = lossless_q, driver_q = qts;
  return store(q / driver_q);
}

float compliance_from_ratio(double resonance_ratio) {
  const real ratio = resonance_ratio;
  return store(ratio * ratio - 1.0);
}

float effective_from_compliance(double vas, double compliance_ratio) {
  const real compliance = vas, ratio = compliance_ratio;
  return store(compliance / ratio);
}

float volume_from_effective(double effective_volume, double volume_factor) {
  const real effective = effective_volume, factor = volume_factor;
  return store(effective / factor);
}

float fc_from_ratio(double resonance_ratio, double fs) {
  const real ratio = resonance_ratio, frequency = fs;
  return store(frequency * ratio);
}

float term_from_qtc(double qtc) {
  const real one = 1.0, q = qtc;
  return store(one / (q * q) - 2.0);
}

float f3_from_fc(double fc, double response_term) {
  // With w the frequency over fc, |H|^2 = w^4 / (w^4 + t w^2 + 1) is one half at w^2 = u.
  // s exceeds |t|, so u is positive for every finite t.
  const real corner = fc, t = response_term;
  const real s = sqrt(t * t + 4.0);
  const real u = 0.5 * (t + s);
  return store(corner * sqrt(u));
}

float ripple_from_term(double response_term) {
  // A peak exists only for a negative term, that is for qtc above 1 / sqrt(2).
  const real t = response_term;
  if (0.0 > response_term) return store(10.0 * log10(4.0 / (4.0 - t * t)));
  return 0.0f;
}

closed_box_design closed_box_for_qtc(float qts, float vas, float fs, float wanted_qtc,
                                     bool filled) {
  const fill_row fill = fill_table[filled ? 1 : 0];
  const float lossless_q = q_without_losses(wide(wanted_qtc), wide(fill.loss_q));
  const float resonance_ratio = ratio_from_q(wide(lossless_q), wide(qts));
  const float compliance_ratio = compliance_from_ratio(wide(resonance_ratio));
  const float effective_volume = effective_from_compliance(wide(vas), wide(compliance_ratio));
  const float vb = volume_from_effective(wide(effective_volume), wide(fill.volume_factor));
  const float fc = fc_from_ratio(wide(resonance_ratio), wide(fs));
  // Rounded to 32 bits here, before both the F3 and the ripple step use it.
  const float response_term = term_from_qtc(wide(wanted_qtc));
  const float f3 = f3_from_fc(wide(fc), wide(response_term));
  const float ripple = ripple_from_term(wide(response_term));
  return {vb, wanted_qtc, fc, f3, ripple};
}

closed_box_design closed_box_for_volume(float qts, float vas, float fs, float wanted_vb,
                                        bool filled) {
  const fill_row fill = fill_table[filled ? 1 : 0];
  const float effective_volume = effective_from_volume(wide(fill.volume_factor), wide(wanted_vb));
  const float compliance_ratio = compliance_from_volume(wide(vas), wide(effective_volume));
  const float resonance_ratio = ratio_from_compliance(wide(compliance_ratio));
  const float lossless_q = q_from_ratio(wide(resonance_ratio), wide(qts));
  const float qtc = q_with_losses(wide(lossless_q), wide(fill.loss_q));
  const float fc = fc_from_ratio(wide(resonance_ratio), wide(fs));
  const float response_term = term_from_qtc(wide(qtc));
  const float f3 = f3_from_fc(wide(fc), wide(response_term));
  const float ripple = ripple_from_term(wide(response_term));
  return {wanted_vb, qtc, fc, f3, ripple};
}

}  // namespace ovantic
