// Which box to build: every candidate box of a driver worked out on one scan of its passband,
// and the front of those that no other beats at once on gross volume, depth (F3) and
// loudness (the maximum output over the passband, under every limit).
#ifndef OVANTIC_ENGINE_OPTIMISE_H_
#define OVANTIC_ENGINE_OPTIMISE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "acoustics/box.h"
#include "acoustics/circuit_squares.h"
#include "engine/study.h"

namespace ovantic {

// The defaults of a search, each written here once.
inline constexpr int default_grid = 40;
inline constexpr double default_vb_from = 0.2, default_vb_to = 3.0;  // times Vas
inline constexpr double default_fb_from = 0.6, default_fb_to = 1.6;  // times Fs
inline constexpr std::array<int, 3> default_vent_counts = {1, 2, 3};
inline constexpr std::array<double, 7> default_vent_diameters = {0.050, 0.063, 0.075, 0.090,
                                                                 0.110, 0.125, 0.160};  // m
// The bounds of a search, so that a run stays bounded.
inline constexpr int max_grid = 100;
inline constexpr std::size_t max_vent_sets = 64;
// Points an octave of the passband's scan, from the band top down to a tenth of Fs.
inline constexpr int scan_points_per_octave = 48;

// What sets the maximum output at a frequency: the driver's rated power, the amplifier's, the
// cone's excursion, the vents' air speed.
enum class output_limit { thermal, amplifier, excursion, vent };
// The limit's name, as every output names it.
std::string_view output_limit_name(output_limit limit);

// What a search is asked: the candidates and the limits, in SI units.
struct search_study {
  study_driver driver;  // with Qes and Qms, Re, Sd, Xmax and Pe
  int grid = default_grid;
  double vb_from = default_vb_from, vb_to = default_vb_to;  // times Vas
  double fb_from = default_fb_from, fb_to = default_fb_to;  // times Fs
  float ql = default_leakage_q;
  bool filled = false;
  bool closed = true, vented = true;
  std::vector<int> vent_counts{default_vent_counts.begin(), default_vent_counts.end()};
  std::vector<double> vent_diameters{default_vent_diameters.begin(),
                                     default_vent_diameters.end()};  // m
  study_build build;                   // the allowances, the inside's shape, the vents' wall
  std::optional<double> amp_w;         // the amplifier's power into Re
  double band_top = default_band_top;  // Hz
  double vent_speed_limit = default_vent_speed_limit;  // m/s
  bool allow_long_vents = false;                       // a vent may be bent or a slot: no fit rule
  // The chain ahead of every candidate's driver; a stage relative to Fb, the vented ones'.
  std::vector<eq_stage> eq;
};

// The rules that remove a candidate, in the order they are tried.
enum class search_rule { no_f3, not_flat, vent_length, vent_fit, pipe_resonance };
inline constexpr std::size_t search_rule_count = 5;
std::string_view search_rule_name(search_rule rule);

// A box's passband on the scan: where its SPL stays within 3.0103 dB of the passband level
// up to the band top, how far it rises above that level, and the most it plays there.
struct passband_output {
  double spl_db;  // the maximum output
  output_limit limit;
  double hz;  // where the limit sets it
};

// One candidate that meets every rule, with its figures.
struct searched_design {
  box_kind kind = box_kind::closed;
  int vents = 0;               // vented: how many
  double vent_diameter = 0.0;  // m
  double vb = 0.0;             // m^3, net
  double gross = 0.0;          // m^3
  std::optional<double> fb;    // Hz, vented
  double f3 = 0.0;             // Hz
  passband_output output{};
  double vent_length = 0.0;      // m, vented
  double pipe_hz = 0.0;          // vented
  double depth = 0.0;            // m, the inside's
  double peak_db = 0.0;          // the highest level above the passband level
  float conversation_vb = 0.0f;  // cu ft, as the conversation's formulas took it
  float qtc = 0.0f, fc = 0.0f;   // closed: of the conversation's chain
  // The three counts, rounded to 6 decimals of litres, hertz and decibels, which the front
  // compares exactly.
  std::int64_t gross_key = 0, f3_key = 0, output_key = 0;
};

// Whether `a` beats `b`: no worse on all three counts (less gross volume, lower F3, more
// output, as rounded) and better on one.
bool beats(const searched_design& a, const searched_design& b);

// The designs of `designs` that no other beats, in the front's order: gross volume, F3,
// output (loudest first), kind (closed first), vents, diameter, Vb, Fb.
std::vector<searched_design> front_of(std::vector<searched_design> designs);

struct search_result {
  std::size_t candidates = 0;
  std::array<std::size_t, search_rule_count> removed{};  // by search_rule
  std::vector<searched_design> front;
  std::vector<searched_design> feasible;  // every design that meets the rules, where kept
};

// The search over `s`'s candidates, whose driver has Qes and Qms, Re, Sd, Xmax and Pe; with
// `keep_feasible`, every feasible design besides the front.
search_result search(const search_study& s, bool keep_feasible = false);

// The figures of one box as the search works them out, for a design given otherwise (an
// alignment, a box of the command line): each vent set of `s` tried on the vented box,
// or the closed box of the conversation's Vb. Nothing where the box breaks a rule: `why`
// then says which, where given.
std::optional<searched_design> closed_candidate(const search_study& s, float vb_cu_ft,
                                                search_rule* why = nullptr);
std::optional<searched_design> vented_candidate(const search_study& s, double vb, double fb,
                                                int vents, double diameter,
                                                search_rule* why = nullptr);

// What the driver may be driven to: the power into Re that the tighter of its rating and the
// amplifier allows, its peak excursion, and the vents' peak air speed.
struct output_limits {
  double power_w = 0.0;
  output_limit power_limit = output_limit::thermal;  // or amplifier, whichever is tighter
  double xmax = 0.0;                                 // m
  double vent_speed = 0.0;                           // m/s
};
output_limits limits_of(const search_study& s);

// The passband of a box's circuit: F3 (of its SPL, with the voice coil's inductance: the
// last downward crossing of half the passband level's power below `band_top`, exact to
// rounding), the highest rise above the passband level from a tenth of Fs to the band top,
// and the maximum output from F3 to the band top within `limits`, for vents of total area
// `vent_area` (0: no vents), through `chain` where one is given. Nothing where the curve is below
// half power at the band top or never falls below it down to a tenth of Fs (`why` then no_f3), or
// rises above twice the passband level's power (not_flat).
struct passband_figures {
  double f3;
  double peak_db;
  passband_output output;
};
std::optional<passband_figures> passband_of(const driver_model& driver,
                                            const circuit_kernel& kernel, double vent_area,
                                            double band_top, const output_limits& limits,
                                            search_rule* why = nullptr,
                                            const eq_chain* chain = nullptr);

// How far a limit is from the maximum output: the least, over the passband from F3 to the
// band top, of the decibels by which the level the limit allows exceeds the maximum output;
// 0 for the limit that sets it.
struct limit_headroom {
  output_limit limit;
  double db;
};

// The headroom of design `d` of search `s` in each limit but the one that sets its output:
// the power's (the rating's or the amplifier's), the excursion's and, vented, the vents'.
std::vector<limit_headroom> headroom_of(const search_study& s, const searched_design& d);

// The driver's circuit of `driver`, which has Qes and Qms, Re and Sd.
driver_model circuit_driver(const study_driver& driver);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_OPTIMISE_H_
