// The chain of filters ahead of a design's driver, as a study asks for it and as it stands
// for one design: each stage's analog sections and the figures that define it, its value
// and delay at a frequency, and the digital biquads that build it.
//
// The amplifier's output is the filtered input: at f the driver sees the drive times |H(f)|,
// so that the level gains 20 log10 |H|, and the excursion and the vents' speed scale by |H|.
// The ceiling at a frequency (the most the limits allow) is the same with and without any
// chain; what the chain moves is the input at which it is reached.
#ifndef OVANTIC_ENGINE_EQ_H_
#define OVANTIC_ENGINE_EQ_H_

#include <complex>
#include <optional>
#include <vector>

#include "acoustics/filters.h"

namespace ovantic {

enum class eq_kind { transform, high_pass, low_pass, shelf, peaking, gain };

// A frequency as given: in Hz, or as a multiple of the design's Fb.
struct eq_frequency {
  double value = 0.0;
  bool times_fb = false;
};

// A stage as asked, its figures as the command line gives them.
struct eq_stage {
  eq_kind kind = eq_kind::gain;
  // transform: to (fp, qp), from (f0, q0) where given, else from the closed design's own
  // Fc and Qtc.
  std::optional<double> f0, q0;
  double fp = 0.0, qp = 0.0;
  // high_pass, low_pass: the corner, order 1 to 4, Butterworth or Linkwitz-Riley, or a
  // second-order section of pole Q `q`.
  eq_frequency corner;
  int order = 2;
  alignment_of_pass alignment = alignment_of_pass::butterworth;
  std::optional<double> q;
  // shelf, peaking, gain: the gain in dB; a shelf's slope or Q, a band's Q or bandwidth
  // (octaves), at `corner`.
  double db = 0.0;
  std::optional<double> slope, bandwidth;
};

// A stage as it stands for a design: its sections and its defining figures.
struct resolved_stage {
  eq_stage asked;
  std::vector<filter_section> sections;
  double hz = 0.0;  // the corner, midpoint or centre in Hz; a transform's fp
  // transform
  double f0 = 0.0, q0 = 0.0;
  double boost_0hz_db = 0.0;
  std::optional<transform_circuit> circuit;
  // a pass: where it is at half power (Butterworth) or a quarter (Linkwitz-Riley); a band:
  // the edges of its half gain.
  double q_used = 0.0;
  double low_edge_hz = 0.0, high_edge_hz = 0.0;
};

struct eq_chain {
  std::vector<resolved_stage> stages;
};

// The chain for a design whose own figures are `fc` and `qtc` (closed) or `fb` (vented);
// none of them where the design has no such figure. Stages given relative to Fb are the
// caller's to have refused where there is no Fb.
eq_chain resolve_chain(const std::vector<eq_stage>& stages, std::optional<double> fc,
                       std::optional<double> qtc, std::optional<double> fb);

// The chain's value and its group delay (s) at `f` Hz.
std::complex<double> chain_at(const eq_chain& chain, double f);
double chain_delay(const eq_chain& chain, double f);

// The chain's gain in its passband: that of its flat gains, since every other stage passes
// unity there (a transform and a pass well within it, a shelf and a band far from them).
double passband_gain(const eq_chain& chain);

// The chain's sections, all stages' in order.
std::vector<filter_section> sections_of(const eq_chain& chain);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_EQ_H_
