// The arithmetic of the closed-box design: fourteen one-formula steps, the fill table and the
// two chains that run the steps in a fixed order.
//
// Every step takes its arguments as doubles (32-bit quantities widened exactly), works its
// whole formula in double precision on the checked arithmetic and rounds its result once to
// 32 bits. Nothing here tests an input: a negative or meaningless result is passed on, and an
// invalid operation, division by zero or overflow throws arithmetic_fault at the operation
// that raises it. Volumes are cubic feet, frequencies hertz, the ripple decibels.
#ifndef OVANTIC_CLOSED_BOX_CLOSED_BOX_CALC_H_
#define OVANTIC_CLOSED_BOX_CLOSED_BOX_CALC_H_

namespace ovantic {

// One row of the fill table. `loss_q` is the Q of the box's losses, combined with the
// lossless Q as 1 / qtc = 1 / lossless_q + 1 / loss_q.
struct fill_row {
  float volume_factor;  // box volume -> effective volume
  float loss_q;
};

// Indexed by `filled`. The filled volume factor is the float nearest 1.2, not the double.
inline constexpr fill_row fill_table[2] = {
    {1.0f, 10.0f},  // not filled
    {1.2f, 5.0f},   // filled
};

// The result of either chain, in the order the report prints it.
struct closed_box_design {
  float vb;  // cu ft
  float qtc;
  float fc;      // Hz
  float f3;      // Hz
  float ripple;  // dB
};

// The volume chain's first five steps; the Qtc chain's five undo them in reverse order.
float effective_from_volume(double volume_factor, double vb);
float compliance_from_volume(double vas, double effective_volume);
float ratio_from_compliance(double compliance_ratio);
float q_from_ratio(double resonance_ratio, double qts);
float q_with_losses(double lossless_q, double loss_q);

float q_without_losses(double qtc, double loss_q);
float ratio_from_q(double lossless_q, double qts);
float compliance_from_ratio(double resonance_ratio);
float effective_from_compliance(double vas, double compliance_ratio);
float volume_from_effective(double effective_volume, double volume_factor);

// The steps that both chains share. `response_term` is 1 / qtc^2 - 2.
float fc_from_ratio(double resonance_ratio, double fs);
float term_from_qtc(double qtc);
// The half-power frequency of the second-order response; it has the sign of `fc`.
float f3_from_fc(double fc, double response_term);
// The height of the response peak; exactly 0 when `response_term` is not below zero.
float ripple_from_term(double response_term);

// The box volume for a wanted Qtc; the design's qtc is `wanted_qtc` unchanged.
closed_box_design closed_box_for_qtc(float qts, float vas, float fs, float wanted_qtc, bool filled);
// The Qtc for a wanted box volume; the design's vb is `wanted_vb` unchanged.
closed_box_design closed_box_for_volume(float qts, float vas, float fs, float wanted_vb,
                                        bool filled);

}  // namespace ovantic

#endif  // OVANTIC_CLOSED_BOX_CLOSED_BOX_CALC_H_
