// A made-up 8-inch woofer with every parameter that the limits and the search need, for the
// tests and the benchmarks: Qts 0.38 (Qes 0.42), Vas 1.48 cu ft, Fs 32 Hz, Re 5.6 ohms,
// Sd 215 cm2, Xmax 6 mm, Pe 80 W.
#ifndef OVANTIC_ENGINE_SAMPLE_WOOFER_H_
#define OVANTIC_ENGINE_SAMPLE_WOOFER_H_

#include "engine/study.h"

namespace ovantic {

// The woofer with a voice coil of inductance `le` (H).
inline study_driver sample_woofer(double le = 0.0009) {
  study_driver d;
  d.conversation = {{}, 0.38f, 1.48f, 32.0f};
  d.qes = 0.42;
  d.qms = 1.0 / (1.0 / 0.38 - 1.0 / 0.42);
  d.re = 5.6;
  d.sd = 0.0215;
  d.xmax = 0.006;
  d.pe = 80.0;
  d.le = le;
  return d;
}

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_SAMPLE_WOOFER_H_
