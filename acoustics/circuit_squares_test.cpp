#include "acoustics/circuit_squares.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ovantic {
namespace {

// A woofer of 0.35 / 4, 80 L, 25 Hz, 6 ohms, 530 cm2, with the inductance given.
driver_model woofer(double le) {
  return {0.35, 4.0, 0.080, 25.0, 6.0, 0.053, le};
}

// The written-out squares give what the complex circuit gives at 1 V, point by point: the
// level, the excursion and the vents' air speed, for closed and vented boxes, with and
// without inductance, far below and far above resonance.
TEST(circuit_kernel, gives_the_complex_circuits_figures_squared) {
  const double frequencies[] = {0.5, 3.0, 17.0, 25.0, 31.7, 60.0, 200.0, 2000.0, 20000.0};
  for (const double le : {0.0, 0.0009, 0.006}) {
    const driver_model d = woofer(le);
    const closed_circuit closed{55.0, 0.707};
    const vented_box vented{0.06, 27.0, 7.0};
    const circuit_kernel c = circuit_kernel::closed(d, closed);
    const circuit_kernel v = circuit_kernel::vented(d, vented);
    const double area = 0.0044;
    for (const double f : frequencies) {
      SCOPED_TRACE(testing::Message() << "Le " << le << " at " << f << " Hz");
      const operating_point pc = closed_operating_point(d, closed, 1.0, f);
      const circuit_squares sc = c.at(angular(f));
      EXPECT_NEAR(10.0 * std::log10(sc.pressure), pc.spl_db, 1e-10);
      EXPECT_NEAR(std::sqrt(sc.excursion), pc.excursion_m, 1e-12 * pc.excursion_m);
      EXPECT_EQ(sc.vent_flow, 0.0);
      const operating_point pv = vented_operating_point(d, vented, area, 1.0, f);
      const circuit_squares sv = v.at(angular(f));
      EXPECT_NEAR(10.0 * std::log10(sv.pressure), pv.spl_db, 1e-10);
      EXPECT_NEAR(std::sqrt(sv.excursion), pv.excursion_m, 1e-12 * pv.excursion_m);
      EXPECT_NEAR(std::sqrt(sv.vent_flow) / area, pv.vent_speed_m_s, 1e-12 * pv.vent_speed_m_s);
    }
  }
  EXPECT_NEAR(10.0 * std::log10(passband_pressure_squared(woofer(0.0))),
              passband_spl(woofer(0.0), 1.0), 1e-12);
}

}  // namespace
}  // namespace ovantic
