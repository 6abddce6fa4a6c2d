#include "acoustics/driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "acoustics/units.h"

namespace ovantic {
namespace {

// The data sheet figures are made here from a circuit's elements by the textbook forms the
// other way round (Fs from Mms and Cms, the Q's from the resistances), and the elements must
// come back.
TEST(electro_mechanical_of, gives_back_the_elements_that_the_figures_were_made_from) {
  const struct {
    double mms, cms, rms, bl, re, sd;  // kg, m/N, N s/m, T m, ohms, m^2
  } circuits[] = {
      {0.030, 1.0e-3, 1.2, 7.5, 6.0, 0.053},
      {0.012, 0.6e-3, 2.0, 5.0, 3.5, 0.0133},
      {0.250, 0.3e-3, 4.0, 18.0, 3.2, 0.12},
      {0.0004, 0.1e-3, 0.3, 3.0, 4.0, 0.001},
  };
  constexpr double rho0 = air_density, c = speed_of_sound;
  for (const auto& e : circuits) {
    const double fs = 1.0 / (2.0 * std::numbers::pi * std::sqrt(e.mms * e.cms));
    const double omega_s = 2.0 * std::numbers::pi * fs;
    const driver_model driver{omega_s * e.mms * e.re / (e.bl * e.bl),
                              omega_s * e.mms / e.rms,
                              rho0 * c * c * e.sd * e.sd * e.cms,
                              fs,
                              e.re,
                              e.sd};
    const electro_mechanical em = electro_mechanical_of(driver);
    EXPECT_NEAR(em.mms / e.mms, 1.0, 1e-12) << "Mms " << e.mms;
    EXPECT_NEAR(em.cms / e.cms, 1.0, 1e-12) << "Mms " << e.mms;
    EXPECT_NEAR(em.rms / e.rms, 1.0, 1e-12) << "Mms " << e.mms;
    EXPECT_NEAR(em.bl / e.bl, 1.0, 1e-12) << "Mms " << e.mms;
    // The reference efficiency by its other form, rho0 Bl^2 Sd^2 / (2 pi c Mms^2 Re).
    const double eta0 =
        rho0 * e.bl * e.bl * e.sd * e.sd / (2.0 * std::numbers::pi * c * e.mms * e.mms * e.re);
    EXPECT_NEAR(em.eta0 / eta0, 1.0, 1e-12) << "Mms " << e.mms;
    // Qts from the total damping, the suspension's and the coil's Bl^2 / Re together.
    const double qts = omega_s * e.mms / (e.rms + e.bl * e.bl / e.re);
    EXPECT_NEAR(driver.qts() / qts, 1.0, 1e-12) << "Mms " << e.mms;
    const small_signal three = small_signal_of(driver);
    EXPECT_EQ(three.qts, driver.qts());
    EXPECT_EQ(three.vas, driver.vas);
    EXPECT_EQ(three.fs, driver.fs);
  }
}

// A data sheet's three Qs, rounded to two figures, agree again once Qes and Qms are scaled
// to its Qts: 1 / Qts = 1 / Qes + 1 / Qms, and Qms / Qes as it was.
TEST(scaled_to_qts, makes_three_rounded_qs_one_set) {
  const struct {
    double qts, qes, qms;
  } cases[] = {{0.38, 0.42, 4.0}, {0.38, 0.42, 4.5}, {0.416, 0.48, 3.1}, {0.4, 0.5, 2.0}};
  for (const auto& c : cases) {
    const auto [qes, qms] = scaled_to_qts(c.qts, c.qes, c.qms);
    EXPECT_NEAR(1.0 / (1.0 / qes + 1.0 / qms), c.qts, 1e-15) << c.qes << " " << c.qms;
    EXPECT_NEAR(qms / qes, c.qms / c.qes, 1e-12) << c.qes << " " << c.qms;
  }
  // Three that agree already stay as they are.
  const auto same = scaled_to_qts(0.4, 0.5, 2.0);
  EXPECT_NEAR(same.qes, 0.5, 1e-15);
  EXPECT_NEAR(same.qms, 2.0, 1e-15);
}

}  // namespace
}  // namespace ovantic
