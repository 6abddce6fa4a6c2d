// The classical alignments of the vented box, solved exactly for the box's leakage losses.
//
// With alpha = Vas / Vb, h = Fb / Fs and the Q of the leakage losses Ql, the vented box's
// response is p^4 / (p^4 + a1 p^3 + a2 p^2 + a3 p + 1) (see acoustics/transfer.h), and
// |G|^2 = x^8 / (x^8 + A1 x^6 + A2 x^4 + A3 x^2 + 1) with A1 = a1^2 - 2 a2,
// A2 = a2^2 + 2 - 2 a1 a3 and A3 = a3^2 - 2 a2. An alignment is a condition on these; the
// solver finds the alpha and h (and, for a family, its parameter) that meet it for a driver's
// Qts and a box's Ql, in double precision and to the last few bits.
//
// Ql may be +infinity, the lossless box. Every solution has Qts < Ql: it is the branch that
// joins the lossless solution as the losses vanish. A solution with alpha <= 0, or one the
// solver did not converge on, is never returned.
//
// The Qts each alignment covers for a given Ql (v = 1 / Ql, aB = sqrt(4 + 2 sqrt 2)):
//  - b4, lr4, cd4 (a1 = a3 = a): Qts = 1 / (a - v), h = 1, alpha = a2 - 2 - (a - v) v. That
//    is alpha = sqrt 2 - (aB - v) v for b4, above 0 for Ql > 1.3066; (v - sqrt 2)^2 for lr4,
//    Ql > 0.7071; (v - 2)^2 for cd4, Ql > 0.5.
//  - bl4: solved numerically, h a little below 1; it exists for Ql > 0.8055.
//    A driver within 10% of a discrete alignment's Qts is designed with its alpha and h.
//  - qb3: from practically 0 (2.8e-4, at a1 = 100) up to 10% above the B4 Qts, the margin
//    within which a driver is taken for B4 itself. Above the B4 Qts A3 < 0 and the curve
//    rises above 0 dB, at the top of the range by 0.27 dB lossless, 0.22 dB at Ql 7. Where Ql
//    is low (1.5 and below in the table) alpha reaches 0 first and ends the range there. There
//    is no QB3 box for Ql <= 1; just above 1 only for small Qts (to 0.24 at Ql 1.001).
//  - sbb4: every Qts below Ql, with h = 1 and alpha = (1 / Qts - 1 / Ql)^2 / 4; flat up to
//    the LR4 Qts, 1 / (2 sqrt 2 - v), and peaking above it. 0 and Ql are limits, not reached.
//  - c4: from the limit k -> infinity, Qts = 1 / (2 b - v) with b = aB 8^(1/4) / 2 (the
//    solver stops at k = 1e6, within 1e-11 of it) up to where the box ends as k falls: alpha
//    reaches 0, or the losses admit no tuning. Lossless there is no such end: the solver goes
//    down to k = 1e-9, a Qts of 1.7e8. It exists for Ql > 0.4551.
//  The Qts for some Ql:
//    Ql       inf     20      10      7       5       3       2       1.5     1.2     1
//    b4       0.3827  0.3901  0.3979  0.4048  0.4144  0.4386  0.4732  0.5138  -       -
//    lr4      0.3536  0.3599  0.3665  0.3724  0.3805  0.4008  0.4295  0.4626  0.5012  0.5469
//    bl4      0.3162  0.3213  0.3266  0.3312  0.3376  0.3535  0.3757  0.4008  0.4295  0.4628
//    cd4      0.2500  0.2532  0.2564  0.2593  0.2632  0.2727  0.2857  0.3000  0.3158  0.3333
//    qb3 to   0.4210  0.4292  0.4377  0.4453  0.4558  0.4825  0.5206  0.5500  0.5303  -
//    c4 from  0.2275  0.2302  0.2328  0.2352  0.2384  0.2462  0.2568  0.2682  0.2808  0.2946
//    c4 to    -       3.4666  1.7850  1.2981  0.9892  0.7124  0.6003  0.5558  0.5339  0.5216
#ifndef OVANTIC_ACOUSTICS_ALIGNMENTS_H_
#define OVANTIC_ACOUSTICS_ALIGNMENTS_H_

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace ovantic {

// b4: fourth-order Butterworth, A1 = A2 = A3 = 0. qb3: quasi-third-order Butterworth,
// A1 = A2 = 0. sbb4: two equal second-order sections, a1 = a3 and a2 = 2 + a1^2 / 4. c4:
// the Chebyshev family of parameter k (equal ripple for k < 1, none for k > 1, B4 at k = 1).
// lr4: a1 = a3 = 2 sqrt 2, a2 = 4. bl4 (Bessel): a1 = 105^(1/4), a2 = 45 / sqrt 105,
// a3 = 10 / 105^(1/4). cd4 (critically damped): a1 = a3 = 4, a2 = 6.
enum class alignment { b4, qb3, sbb4, c4, lr4, bl4, cd4 };

// Every alignment, in the order of the enumeration.
inline constexpr std::array<alignment, 7> all_alignments{
    alignment::b4,  alignment::qb3, alignment::sbb4, alignment::c4,
    alignment::lr4, alignment::bl4, alignment::cd4};

// The alignment's name in lower case: "b4", "qb3", ...
std::string_view alignment_name(alignment a);

// The alignment of that exact name (lower case), or none for any other text.
std::optional<alignment> alignment_named(std::string_view name);

// Whether the alignment exists at one Qts only for a given Ql (b4, lr4, bl4, cd4), rather
// than over a range of Qts.
bool is_discrete(alignment a);

// How far a driver's Qts may be from a discrete alignment's, as a fraction of the
// alignment's, for the box to be designed with that alignment's alpha and h.
inline constexpr double discrete_qts_tolerance = 0.1;

// A box that meets an alignment.
struct aligned_box {
  double alpha;       // Vas / Vb, above 0
  double h;           // Fb / Fs, above 0
  double a1, a2, a3;  // the alignment's polynomial, which this box gives at qts_needed
  // Discrete: the Qts at which the alignment is exact for this Ql; family: the driver's Qts.
  double qts_needed;
  std::optional<double> k;  // c4 only: the family parameter
  // How far the response rises above 0 dB at its highest, 0 when it never does: the ripple
  // of c4 for k < 1, the peak of sbb4 above the LR4 Qts (which is where it starts to peak),
  // and of qb3 above the B4 Qts.
  double peak_db;
};

// The Qts an alignment exists for at a given Ql, ends included (but for sbb4's, which are
// limits); low == high for a discrete alignment.
struct qts_range {
  double low, high;
};

struct alignment_result {
  std::optional<aligned_box> box;  // none when the alignment does not exist for this driver
  std::optional<qts_range> needs;  // none when it exists at no Qts for this Ql
};

// The alignment `a` for a driver of total Q `qts` in a box of leakage Q `ql` (> 0, and
// +infinity for a lossless box). A Qts or Ql that is not a number, or not above 0, or an
// infinite Qts, gives no box (and with such a Ql, no range either).
alignment_result solve_alignment(alignment a, double qts, double ql);

// The alignments that give a box for this driver and Ql, in the order of the enumeration.
std::vector<alignment> alignments_for(double qts, double ql);

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_ALIGNMENTS_H_
