// The arithmetic of the closed-box design: fourteen one-formula steps, the fill table and the
// two chains that run the steps in a fixed order.
//
// Every step takes its arguments as checked `real` values (32-bit quantities widened
// exactly), works its whole formula in double precision and rounds its result once to 32
// bits. Nothing here tests an input: a negative or meaningless result is passed on, and an
// invalid operation, division by zero or overflow throws arithmetic_fault at the operation
// that raises it, a result beyond the 32-bit range at its store. Volumes are cubic feet,
// frequencies hertz, the ripple decibels.
#ifndef OVANTIC_CLOSED_BOX_CLOSED_BOX_CALC_H_
#define OVANTIC_CLOSED_BOX_CLOSED_BOX_CALC_H_

#include "shell/arithmetic.h"
#include "shell/driver_params.h"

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

// The volume chain's first five steps.
// volume_factor * vb: the volume the driver sees.
float effective_from_volume(real volume_factor, real vb);
// vas / effective_volume; an effective volume of 0 divides by zero (0 / 0 when vas is 0).
float compliance_from_volume(real vas, real effective_volume);
// sqrt(compliance_ratio + 1), also fc / fs; below a ratio of -1 the root's substitute 0.
float ratio_from_compliance(real compliance_ratio);
// qts * resonance_ratio: the box's Q before its losses.
float q_from_ratio(real resonance_ratio, real qts);
// 1 / (1 / lossless_q + 1 / loss_q); a lossless Q of 0 or of -loss_q divides by zero.
float q_with_losses(real lossless_q, real loss_q);

// The Qtc chain's five, each undoing one of the above in reverse order.
// 1 / (1 / qtc - 1 / loss_q); a qtc of 0 or of exactly loss_q divides by zero.
float q_without_losses(real qtc, real loss_q);
// lossless_q / qts; a qts of 0 divides by zero.
float ratio_from_q(real lossless_q, real qts);
// resonance_ratio^2 - 1.
float compliance_from_ratio(real resonance_ratio);
// vas / compliance_ratio; a ratio of 0 divides by zero (0 / 0 when vas is 0).
float effective_from_compliance(real vas, real compliance_ratio);
// effective_volume / volume_factor: the box volume.
float volume_from_effective(real effective_volume, real volume_factor);

// The steps that both chains share.
// fs * resonance_ratio: the driver's resonance in the box.
float fc_from_ratio(real resonance_ratio, real fs);
// 1 / qtc^2 - 2, the response term; overflows for a qtc below about 5.4e-20 in magnitude.
float term_from_qtc(real qtc);
// The half-power frequency of the second-order response; it has the sign of `fc` and never
// meets a fault for a finite term.
float f3_from_fc(real fc, real response_term);
// The height of the response peak; exactly 0 when `response_term` is not below zero, and a
// division by zero for a term of exactly -2.
float ripple_from_term(real response_term);

// The box volume for a wanted Qtc; the design's qtc is `wanted_qtc` unchanged.
closed_box_design closed_box_for_qtc(const driver_params& driver, float wanted_qtc, bool filled);
// The Qtc for a wanted box volume; the design's vb is `wanted_vb` unchanged.
closed_box_design closed_box_for_volume(const driver_params& driver, float wanted_vb, bool filled);

}  // namespace ovantic

#endif  // OVANTIC_CLOSED_BOX_CLOSED_BOX_CALC_H_
