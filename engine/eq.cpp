/*
 * Resolves the stages asked for into analog sections for one design, then reads the chain's value,
 * delay, passband gain and section list off the result. Each resolved stage keeps the request it
 * came from, which the passband gain needs to tell flat gains from the rest. A frequency or Q that
 * neither the request nor the design supplies becomes NaN, not a default.
 */
#include "engine/eq.h"

#include <cmath>

namespace ovantic {
namespace {

double in_hz(const eq_frequency& f, std::optional<double> fb) {
  // A value of 0.5 with an Fb of 30 Hz gives 15 Hz.
  return f.times_fb ? f.value * fb.value_or(std::nan("")) : f.value;
}

resolved_stage resolve(const eq_stage& s, std::optional<double> fc, std::optional<double> qtc,
                       std::optional<double> fb) {
  resolved_stage r;
  r.asked = s;
  switch (s.kind) {
    case eq_kind::transform: {
      // A figure in the request wins over the design's own Fc or Qtc.
      r.f0 = s.f0.value_or(fc.value_or(std::nan("")));
      r.q0 = s.q0.value_or(qtc.value_or(std::nan("")));
      r.hz = s.fp;
      r.sections = {closed_box_transform(r.f0, r.q0, s.fp, s.qp)};
      // The gain at 0 Hz is (F0/FP) squared, hence 40 and not 20: from 50 Hz to 25 Hz it is 12.04
      // dB.
      r.boost_0hz_db = 40.0 * std::log10(r.f0 / s.fp);
      // Where Q0/QP equals FP/F0, k divides by zero and no component values exist.
      if (transform_circuit c = transform_circuit_for(r.f0, r.q0, s.fp, s.qp); std::isfinite(c.k)) {
        r.circuit = c;
      }
      break;
    }
    case eq_kind::high_pass:
    case eq_kind::low_pass: {
      const pass_kind pass = s.kind == eq_kind::high_pass ? pass_kind::high : pass_kind::low;
      r.hz = in_hz(s.corner, fb);
      // A given Q makes a single second-order section; the order and the alignment are then not
      // read.
      if (s.q) {
        r.q_used = *s.q;
        r.sections = {second_order_pass(pass, r.hz, *s.q)};
      } else {
        r.sections = pass_sections(pass, r.hz, s.order, s.alignment);
      }
      break;
    }
    case eq_kind::shelf: {
      r.hz = in_hz(s.corner, fb);
      r.q_used = s.q ? *s.q : shelf_q(s.db, s.slope.value_or(1.0));
      r.sections = {low_shelf(r.hz, s.db, r.q_used)};
      break;
    }
    case eq_kind::peaking: {
      r.hz = in_hz(s.corner, fb);
      r.q_used = s.q ? *s.q : q_of_bandwidth(s.bandwidth.value_or(1.0));
      r.sections = {peaking(r.hz, s.db, r.q_used)};
      // The half-gain edges: f0 2^(+-BW/2), with the bandwidth that the Q stands for.
      const double octaves = 2.0 / std::log(2.0) * std::asinh(1.0 / (2.0 * r.q_used));
      // A Q of 1.414 stands for one octave, so a band at 100 Hz has its edges at 70.7 and 141.4
      // Hz.
      r.low_edge_hz = r.hz * std::exp2(-octaves / 2.0);
      r.high_edge_hz = r.hz * std::exp2(octaves / 2.0);
      break;
    }
    case eq_kind::gain:
      r.sections = {flat_gain(s.db)};
      break;
  }
  return r;
}

}  // namespace

eq_chain resolve_chain(const std::vector<eq_stage>& stages, std::optional<double> fc,
                       std::optional<double> qtc, std::optional<double> fb) {
  eq_chain chain;
  for (const eq_stage& s : stages) chain.stages.push_back(resolve(s, fc, qtc, fb));
  return chain;
}

double passband_gain(const eq_chain& chain) {
  double gain = 1.0;
  for (const resolved_stage& stage : chain.stages) {
    // Divided by 20 because this is a voltage ratio: stages of +6 and -6 dB multiply back to 1.
    if (stage.asked.kind == eq_kind::gain) gain *= std::pow(10.0, stage.asked.db / 20.0);
  }
  return gain;
}

std::complex<double> chain_at(const eq_chain& chain, double f) {
  std::complex<double> h = 1.0;
  for (const resolved_stage& stage : chain.stages) {
    for (const filter_section& s : stage.sections) h *= section_at(s, f);
  }
  return h;
}

double chain_delay(const eq_chain& chain, double f) {
  double delay = 0.0;
  for (const resolved_stage& stage : chain.stages) {
    // The phases of cascaded sections add, so their delays do too.
    for (const filter_section& s : stage.sections) delay += section_delay(s, f);
  }
  return delay;
}

std::vector<filter_section> sections_of(const eq_chain& chain) {
  std::vector<filter_section> out;
  for (const resolved_stage& stage : chain.stages) {
    out.insert(out.end(), stage.sections.begin(), stage.sections.end());
  }
  return out;
}

}  // namespace ovantic
