// A study: everything the engine is asked to work out, as plain numbers. The driver, the
// groups of boxes with their vents, the drive, the frequencies of the table and the box to
// build, in SI units; but for the figures that the conversation's calculations take in their
// own units and 32-bit floats (Qts, Vas and Fs, the wanted Qtc, Vb or F3, the tuning, the
// vent's diameter), which the study carries as the conversation would receive them, so that
// every figure is the conversation's to the last digit.
#ifndef OVANTIC_ENGINE_STUDY_H_
#define OVANTIC_ENGINE_STUDY_H_

#include <cstddef>
#include <optional>
#include <vector>

#include "acoustics/alignments.h"
#include "acoustics/box.h"
#include "acoustics/driver.h"
#include "acoustics/units.h"
#include "engine/eq.h"
#include "shell/driver_params.h"

namespace ovantic {

// The defaults of a study, each written here once.
inline constexpr double default_drive_volts = 2.83;  // rms: 1 W into 8 ohms
inline constexpr float default_leakage_q = 7.0f;     // a typical box's
inline constexpr int default_vent_count = 1;
inline constexpr double default_vent_speed_limit = 17.0;  // m/s: the usual onset of noise
inline constexpr double default_vent_wall = 0.003;        // m
inline constexpr double default_wall = 0.018;             // m: the boards' thickness
inline constexpr int default_points_per_octave = 24;
inline constexpr double default_band_top = 200.0;       // Hz: the top of a passband's figures
inline constexpr double default_sample_rate = 48000.0;  // Hz

// The bounds of a study, so that a run and its output stay bounded.
inline constexpr std::size_t max_designs = 16;
inline constexpr long long max_rows = 100000;
inline constexpr int max_points_per_octave = 1000;
inline constexpr int max_vent_count = 100;

enum class box_kind { closed, vented };

// How a design is asked for: by the value of one of its figures, or by an alignment's name.
enum class design_by {
  qtc,              // a closed box of this Qtc
  volume,           // a box of this volume (cu ft)
  f3,               // a vented box of this cut-off frequency (Hz)
  alignment,        // the vented box of the classical alignment `named`
  every_alignment,  // every classical alignment that exists for the driver
};
struct design_request {
  design_by by = design_by::qtc;
  float value = 0.0f;  // the conversation's Qtc, Vb (cu ft) or F3 (Hz)
  alignment named = alignment::b4;
};

// The driver: the conversation's three figures, and what the circuit needs beyond them in
// SI units, each absent where it is not known.
struct study_driver {
  driver_params conversation;  // Qts, Vas (cu ft) and Fs (Hz); no name
  // Given with Qts as one consistent set: 1 / Qts = 1 / Qes + 1 / Qms.
  std::optional<double> qes, qms;
  std::optional<double> re;    // ohms
  std::optional<double> sd;    // m^2
  std::optional<double> xmax;  // m
  std::optional<double> pe;    // W
  double le = 0.0;             // H
};

// Qts, Vas (m^3) and Fs of the driver, from the conversation's figures.
small_signal small_signal_of(const study_driver& driver);

// The vents of every vented design of a group: `count` equal round vents.
struct study_vents {
  std::optional<float> diameter_in;  // inches, as the conversation takes a vent diameter
  int count = default_vent_count;
  double speed_limit = default_vent_speed_limit;  // m/s
  // The diameter in metres.
  double diameter() const { return static_cast<double>(*diameter_in) * metres_per_inch; }
};

// The designs of one kind and their box's settings.
struct study_group {
  box_kind kind = box_kind::closed;
  // In order; a vented group with none gives the conversation's alignment.
  std::vector<design_request> designs;
  bool filled = false;           // closed
  std::optional<float> fb;       // Hz; vented: replaces the tuning of every design but an alignment
  float ql = default_leakage_q;  // vented
  study_vents vents;             // vented
  std::vector<eq_stage> eq;      // the filters ahead of the driver, in order
};

// The table's frequencies: from `from` to `to` Hz, by default the designs' whole roll-off and
// pass band.
struct study_range {
  std::optional<double> from, to;  // Hz
  int points_per_octave = default_points_per_octave;
};

// From a design's net volume to a box to cut: the allowances, the inside's shape, the
// boards. Lengths in metres, volumes in cubic metres.
struct study_build {
  std::optional<double> displacement;  // the driver's; none: not known, taken as 0
  double vent_wall = default_vent_wall;
  double bracing_percent = 0.0;
  box_ratio ratio;  // height : width : depth
  // Two of the inside's dimensions, given in place of the ratio.
  std::optional<double> height, width, depth;
  double wall = default_wall;
};

struct study {
  study_driver driver;
  std::vector<study_group> groups;     // the designs are numbered one after the other
  double volts = default_drive_volts;  // rms
  // The passband's figures, to this frequency (Hz), within the amplifier's power into Re
  // where it is below Pe.
  double band_top = default_band_top;
  std::optional<double> amp_w;
  std::optional<double> target_spl;          // dB: a level wanted in the passband
  double sample_rate = default_sample_rate;  // Hz: of the chains' digital biquads
  study_range range;
  std::optional<study_build> build;  // none: no box is built
};

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_STUDY_H_
