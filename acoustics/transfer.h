// The low-frequency response of a box: its transfer function as a high-pass filter of order
// two (closed box) or four (vented box), and the level, phase and group delay read from it.
//
// Everything here is pure and in double precision: a model is built from a design's figures
// and evaluated at a frequency in hertz. Nothing is checked: a model built from values that
// are not finite and positive, or so extreme that double precision overflows, gives values
// that are not finite, which the caller must test.
#ifndef OVANTIC_ACOUSTICS_TRANSFER_H_
#define OVANTIC_ACOUSTICS_TRANSFER_H_

#include <array>
#include <complex>

#include "acoustics/driver.h"

namespace ovantic {

// G(s) = (s T)^n / D(s T), with D(p) = d[n] p^n + ... + d[1] p + d[0], d[0] = d[n] = 1, and
// T = 1 / (2 pi f0). The response tends to 1 (0 dB, no phase) well above f0.
struct high_pass {
  int order = 2;                           // n: 2 or 4
  double f0 = 1.0;                         // Hz
  std::array<double, 5> d{1, 1, 1, 0, 0};  // d[0] .. d[order]
};

// The second-order high-pass of a closed box with resonance `fc` (Hz) and total Q `qtc`:
// with x = f / fc, H = -x^2 / (1 - x^2 + j x / qtc).
high_pass closed_box_model(double fc, double qtc);

// The coefficients of the vented box's fourth-order polynomial,
// D(p) = p^4 + a1 p^3 + a2 p^2 + a3 p + 1, and its frequency 1 / (2 pi T0) = sqrt(fs fb).
struct vented_coefficients {
  double a1, a2, a3;
  double f0;  // Hz
};

// A vented box: its net volume, its tuning and the Q of its leakage losses.
struct vented_box {
  double vb = 0.0;  // m^3
  double fb = 0.0;  // Hz
  double ql = 7.0;
};

// The vented box with box losses, for `driver` in `box`: with alpha = Vas / Vb and
// h = Fb / Fs, a1 = (Ql + h Qts) / (sqrt(h) Ql Qts), a2 = (h + (alpha + 1 + h^2) Ql Qts) /
// (h Ql Qts), a3 = (h Ql + Qts) / (sqrt(h) Ql Qts).
vented_coefficients vented_box_coefficients(const small_signal& driver, const vented_box& box);
high_pass vented_box_model(const small_signal& driver, const vented_box& box);

// G(j 2 pi f T).
std::complex<double> transfer(const high_pass& model, double f);

struct response_point {
  double level_db;        // 20 log10 |G|
  double phase_deg;       // arg G, continuous: from n * 90 well below f0 down to 0 well above
  double group_delay_ms;  // -d(arg G) / d(omega)
};

// Whether `evaluate` gives finite values at `f` Hz, found without its logarithm and arc
// tangent.
bool finite_at(const high_pass& model, double f);

// 20 log10 |G| at `f` Hz alone, as `evaluate` gives it, for a search along the curve.
double level_db(const high_pass& model, double f);

// The response at `f` Hz, worked out so that it stays finite far below and far above f0,
// where |G| itself would underflow or the powers of the frequency overflow.
response_point evaluate(const high_pass& model, double f);

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_TRANSFER_H_
