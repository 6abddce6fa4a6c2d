// What can be wrong with a study, as numbers for a front end to put in its own words: the
// warnings a design carries, and the errors that end a study before it has results.
#ifndef OVANTIC_ENGINE_PROBLEMS_H_
#define OVANTIC_ENGINE_PROBLEMS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "acoustics/alignments.h"
#include "shell/arithmetic.h"

namespace ovantic {

// Warnings: what makes a design doubtful, or impossible to build.
namespace warning {

// A closed box's Qtc above its loss Q: no box reaches it.
struct qtc_above_loss_q {
  float qtc, loss_q;
  bool filled;
};
// A closed box's Qtc below that of a box of infinite volume: the volume comes out negative.
struct qtc_below_infinite_box {
  float qtc, qts, lowest;  // lowest: the Qtc of the infinite box
  bool filled;
};
// A closed box's volume that comes out zero in 32 bits, from a Vas too small for them.
struct volume_underflows {
  float vas;  // cu ft
};
// Figures that give no response: a volume, a tuning or a Qtc that is not above zero.
struct out_of_range {};
// A vented box for a driver of too high a Qts, where the formulas mean little.
struct qts_too_high {
  float qts;
  double highest;
};
// A vented box tuned so far from the driver's resonance that its model means little.
struct tuned_far {
  float fb;
  double ratio;  // fb / fs
};
// Vents too narrow for the tuning: the formula gives them no length above zero.
struct vents_too_narrow {
  float diameter_in, length_in;
};
// The vents' first pipe resonance inside the table's range.
struct vents_resonate {
  double hz;
};
// The vents reach their speed limit at a power below the drive's.
struct vents_reach_speed_limit {
  double power_w, drive_w;
};
// The cone passes Xmax at the drive: it reaches it at a power below the drive's, and at the
// drive moves `excursion` at `hz`.
struct cone_passes_xmax {
  double power_w, drive_w;
  double hz, excursion, xmax;  // m
};
// The vents do not fit the inside's depth.
struct vents_do_not_fit {};
// A number that makes a box or a driver that cannot be, most likely meant in another unit:
// a vent wider than the box's inside, a vent longer than any box, a cone's moving mass
// outside what cones weigh for their area.
struct vent_wider_than_box {
  double outer_diameter, smallest_inside;  // m
};
struct vent_too_long {
  double length, longest;  // m
};
struct implausible_moving_mass {
  double mms;                 // kg
  double sd;                  // m^2
  double lightest, heaviest;  // kg/m^2: the span of real cones
};

// The closed-box transform's one-op-amp circuit cannot realise it (its k is at or below
// zero, or not finite, as NaN here): a biquad or DSP can.
struct transform_unbuildable {
  double k;
};
// A transform on a vented design, whose roll-off is not a closed box's second order.
struct transform_on_vented {};

}  // namespace warning

using design_warning = std::variant<
    warning::qtc_above_loss_q, warning::qtc_below_infinite_box, warning::volume_underflows,
    warning::out_of_range, warning::qts_too_high, warning::tuned_far, warning::vents_too_narrow,
    warning::vents_resonate, warning::vents_reach_speed_limit, warning::cone_passes_xmax,
    warning::vents_do_not_fit, warning::vent_wider_than_box, warning::vent_too_long,
    warning::implausible_moving_mass, warning::transform_unbuildable, warning::transform_on_vented>;

// What a calculation that meets a fault was working out.
enum class calculation_step {
  box_for_qtc,       // a closed box for its Qtc, or the check that some box gives it
  infinite_box_qtc,  // the Qtc of a closed box of infinite volume
  box_for_volume,    // a box for its volume
  box_for_f3,        // a vented box for its F3
  alignment,         // the conversation's own vented alignment
  aligned_box,       // the volume and tuning of a classical alignment's box
  vent_length,       // the vents' length
};

// Errors: what ends a study. Each names the design it is of by its number, from 1, where it
// is of one.
namespace failure {

// --- What the study asks for that cannot be.

// "Every alignment" where no classical alignment exists for the driver.
struct no_alignment_for_driver {
  float qts, ql;
};
// More designs than a study takes.
struct too_many_designs {
  std::size_t count, most;
};
// A closed group that asks for no design.
struct closed_group_without_designs {};
// A Qtc at either end of those that boxes give, where the chain would divide by zero.
struct qtc_given_by_no_box {
  float qtc, qts, lowest, loss_q;
  bool filled;
};
// A classical alignment that does not exist for the driver.
struct alignment_does_not_exist {
  alignment named;
  float qts, ql;
  std::optional<qts_range> needs;   // the Qts it exists for at this Ql
  std::vector<alignment> existing;  // those that exist for the driver
};
// A range of the table that is empty, or has too many rows.
struct empty_range {
  double from, to;
  bool from_given, to_given;
};
struct too_many_rows {
  double from, to;
  long long rows, most;
};
// A build that cannot be: no gross volume, an inside too small, boards too thick.
struct gross_volume_unknown {
  std::size_t design;
};
struct inside_cannot_hold {
  std::size_t design;
  double gross;  // m^3
};
struct wall_too_thick {
  std::size_t design;
  double wall, smallest_inside;  // m
};

// --- What the arithmetic cannot do.

// A design's calculation meets an arithmetic fault, or a domain message of sqrt, pow or log10
// (whose substitute would stand in the figures), where the conversation would stop.
struct calculation_fault {
  std::size_t design;
  calculation_step step;
  std::optional<fp_condition> condition;
  std::string domain_message;  // the arithmetic's own line, without its line end
};
// A response beyond the range of the arithmetic, or not finite at a frequency of the table.
struct response_beyond_arithmetic {
  std::size_t design;
};
struct response_not_finite {
  std::size_t design;
  double hz;
};
struct limits_not_finite {
  std::size_t design;
  double hz;
};
// The figures through a design's chain, first at `hz`.
struct chain_not_finite {
  std::size_t design;
  double hz;
};
// Designs so far outside any audible range that they give no default range.
struct no_default_range {
  double from, to;
};

}  // namespace failure

using study_failure =
    std::variant<failure::no_alignment_for_driver, failure::too_many_designs,
                 failure::closed_group_without_designs, failure::qtc_given_by_no_box,
                 failure::alignment_does_not_exist, failure::empty_range, failure::too_many_rows,
                 failure::gross_volume_unknown, failure::inside_cannot_hold,
                 failure::wall_too_thick, failure::calculation_fault,
                 failure::response_beyond_arithmetic, failure::response_not_finite,
                 failure::limits_not_finite, failure::chain_not_finite, failure::no_default_range>;

// Thrown by the engine for a study it cannot work out.
struct study_error {
  study_failure what;
};

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_PROBLEMS_H_
