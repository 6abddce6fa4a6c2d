// A driver's small-signal parameters, as the physics takes them: SI units throughout.
#ifndef OVANTIC_ACOUSTICS_DRIVER_H_
#define OVANTIC_ACOUSTICS_DRIVER_H_

namespace ovantic {

// The three figures that shape a box's response.
struct small_signal {
  double qts = 0.0;
  double vas = 0.0;  // m^3
  double fs = 0.0;   // Hz
};

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_DRIVER_H_
