// A driver's parameters, as the physics takes them: SI units throughout. The small-signal
// figures of a data sheet, and the electro-mechanical elements of the circuit that they
// stand for.
#ifndef OVANTIC_ACOUSTICS_DRIVER_H_
#define OVANTIC_ACOUSTICS_DRIVER_H_

namespace ovantic {

// The three figures that shape a box's response.
struct small_signal {
  double qts = 0.0;
  double vas = 0.0;  // m^3
  double fs = 0.0;   // Hz
};

// A driver's data sheet figures.
struct driver_model {
  double qes = 0.0;
  double qms = 0.0;
  double vas = 0.0;  // m^3
  double fs = 0.0;   // Hz
  double re = 0.0;   // ohms, the voice coil's resistance
  double sd = 0.0;   // m^2, the cone's effective area
  double le = 0.0;   // henries, the voice coil's inductance

  // The total Q: 1 / Qts = 1 / Qes + 1 / Qms.
  double qts() const { return 1.0 / (1.0 / qes + 1.0 / qms); }
};

// Qes and Qms scaled by one common factor so that 1 / qts = 1 / Qes + 1 / Qms: where three
// Qs of a data sheet disagree by their rounding, Qts governs, as it does in the box formulas,
// and the two others keep their ratio.
// How far the Qts that Qes and Qms give may lie from the Qts given, as a fraction of it, for
// three Qs to be one driver: a data sheet rounds each to two figures, and two-figure rounding
// of three stays within this.
inline constexpr double q_set_tolerance = 0.03;

struct electrical_and_mechanical_q {
  double qes, qms;
};
electrical_and_mechanical_q scaled_to_qts(double qts, double qes, double qms);

// Qts, Vas and Fs of `driver`, for the transfer functions.
small_signal small_signal_of(const driver_model& driver);

// The elements of the driver's equivalent circuit.
struct electro_mechanical {
  double cms;   // m/N, the suspension's compliance
  double mms;   // kg, the moving mass with its air load
  double rms;   // N s/m, the suspension's mechanical resistance
  double bl;    // T m, the motor's force factor
  double eta0;  // the reference efficiency into half space, a fraction
};

// Cms = Vas / (rho0 c^2 Sd^2), Mms = 1 / ((2 pi Fs)^2 Cms), Rms = 2 pi Fs Mms / Qms,
// Bl = sqrt(2 pi Fs Mms Re / Qes), eta0 = 4 pi^2 Fs^3 Vas / (c^3 Qes). Nothing is checked:
// figures that are not finite and positive give elements that are not finite or not positive.
electro_mechanical electro_mechanical_of(const driver_model& driver);

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_DRIVER_H_
