// The filters ahead of a driver: analog sections of at most second order, each a ratio of two
// polynomials in p = j f / f0 of its own f0, and the stages that builders chain from them
// (the closed-box transform, Butterworth and Linkwitz-Riley high- and low-passes, the low
// shelf and the peaking band of the audio EQ cookbook, a flat gain), with what they give at
// a frequency, the digital biquads that realise them and the one-op-amp circuit of the
// transform.
//
// Everything is double precision; frequencies in Hz, figures that are not finite and
// positive give values that are not finite, which the caller tests.
#ifndef OVANTIC_ACOUSTICS_FILTERS_H_
#define OVANTIC_ACOUSTICS_FILTERS_H_

#include <complex>
#include <vector>

namespace ovantic {

// (b2 p^2 + b1 p + b0) / (a2 p^2 + a1 p + a0), p = j f / f0.
struct filter_section {
  double f0;
  double b0, b1, b2;
  double a0, a1, a2;
};

// The section's value at `f` Hz, and its group delay there (s): -d(phase)/d(omega).
std::complex<double> section_at(const filter_section& s, double f);
double section_delay(const filter_section& s, double f);

// A digital biquad: (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct biquad {
  double b0, b1, b2, a1, a2;
};
// The section by the bilinear transform at `sample_rate`, its f0 prewarped so that the
// digital section has the analog one's value there.
biquad bilinear(const filter_section& s, double sample_rate);

// The Q of the j-th of the floor(n / 2) second-order sections of an n-th order Butterworth
// filter (j from 1): 1 / (2 sin((2j - 1) pi / (2n))).
double butterworth_q(int order, int j);

// The sections of an n-th order high-pass or low-pass at `fc`, n from 1 to 4: Butterworth
// (-3.0103 dB at fc), or Linkwitz-Riley (the Butterworth of half the order, squared: -6.0206
// dB at fc; n even).
enum class pass_kind { high, low };
enum class alignment_of_pass { butterworth, linkwitz_riley };
std::vector<filter_section> pass_sections(pass_kind pass, double fc, int order,
                                          alignment_of_pass kind);
// A second-order high-pass or low-pass of pole frequency `fc` and pole Q `q`.
filter_section second_order_pass(pass_kind pass, double fc, double q);

// The closed-box transform from (f0, q0) to (fp, qp): (f0 / fp)^2 (p0^2 + p0 / q0 + 1) /
// (pp^2 + pp / qp + 1), with p0 = j f / f0 and pp = j f / fp: unity well above both, (f0 /
// fp)^2 at 0 Hz.
filter_section closed_box_transform(double f0, double q0, double fp, double qp);

// The cookbook's low shelf of `db` at 0 Hz and 0 dB far above, `db` / 2 at its midpoint
// `f0`: A (p^2 + (sqrt A / q) p + A) / (A p^2 + (sqrt A / q) p + 1), A = 10^(db / 40).
filter_section low_shelf(double f0, double db, double q);
// The shelf's Q for a slope S: 1 / Q = sqrt((A + 1 / A)(1 / S - 1) + 2).
double shelf_q(double db, double slope);

// The cookbook's peaking band: (p^2 + p A / q + 1) / (p^2 + p / (A q) + 1), `db` at f0.
filter_section peaking(double f0, double db, double q);
// The band's Q for a bandwidth of `octaves` between its half-gain points in dB:
// 1 / Q = 2 sinh(ln 2 / 2 * octaves).
double q_of_bandwidth(double octaves);

// A flat gain of `db`.
filter_section flat_gain(double db);

// The one-op-amp circuit of the closed-box transform: an inverting stage whose input network
// is R1 and R1 in series, C1 from their junction to ground, bridged by R2 and C2 in series,
// and its feedback network R3 and R3 in series, C3 from their junction to ground, bridged by
// R2 and C2 in series. With A = f0 / fp and B = q0 / qp, k = (A - B) / (B - 1 / A); for C2
// given, R1 = 1 / (2 pi f0 C2 2 q0 (1 + k)), R2 = 2 k R1, C1 = C2 (2 q0 (1 + k))^2,
// C3 = C1 / A^2, R3 = R1 A^2. A k at or below zero gives no circuit that can be built.
struct transform_circuit {
  double k;
  double r1, r2, r3;  // ohms
  double c1, c2, c3;  // farads
};
inline constexpr double transform_c2 = 470e-9;  // F
transform_circuit transform_circuit_for(double f0, double q0, double fp, double qp,
                                        double c2 = transform_c2);

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_FILTERS_H_
