/*
 * Holds the table of options and subcommands and answers questions about it. The rows are written
 * as constants, with {} where a default belongs; on first use option_table copies them and fills
 * those places by calling the row's default function, so that these helps follow the engine's
 * constants. Lookups and spelling suggestions read the finished copy through companion_options and
 * test an option's scope with takes. The copy is not changed afterwards, so views and pointers
 * into it stay good while the program runs.
 */
#include "response/command_line/options.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/optimise.h"
#include "engine/study.h"
#include "response/common/quoting.h"

namespace ovantic {
namespace {

using enum option_arity;
using enum option_scope;

// The study's defaults as the options write them: bare numbers in each option's unit.
std::string zero() {
  // Shared by --le, --driver-displacement and --bracing; zero reads the same in their different
  // units.
  return "0";
}
std::string leakage_q() {
  return shortest(static_cast<double>(default_leakage_q));
}
std::string vent_count() {
  return std::to_string(default_vent_count);
}
std::string vent_speed_limit() {
  return shortest(default_vent_speed_limit);
}
std::string vent_wall() {
  // The constant is in SI units, while a bare number for this option is in millimetres, so the
  // default is converted to what a user would type.
  return shortest(from_si(default_vent_wall, unit::millimetre));
}
std::string ratio() {
  // A default-constructed box_ratio carries the defaults, written in the H:W:D order that --ratio
  // takes.
  const box_ratio r;
  return shortest(r.height) + ":" + shortest(r.width) + ":" + shortest(r.depth);
}
std::string wall() {
  return shortest(from_si(default_wall, unit::millimetre));
}
std::string drive_volts() {
  return shortest(default_drive_volts);
}
std::string points_per_octave() {
  return std::to_string(default_points_per_octave);
}
std::string conversation_units() {
  return "conversation";
}
std::string grid_points() {
  return std::to_string(default_grid);
}
std::string vb_span() {
  return shortest(default_vb_from) + ":" + shortest(default_vb_to);
}
std::string fb_span() {
  return shortest(default_fb_from) + ":" + shortest(default_fb_to);
}
std::string sample_rate() {
  return shortest(default_sample_rate);
}
std::string band_top() {
  return shortest(default_band_top);
}

// A row with a default function must have {} in its help: the table's constructor replaces it, and
// a help without it would make replace throw. Rows without such a function, like --vent-diameter,
// spell any default out by hand. Row order counts as well, since find_any_option returns the first
// row of a name and nearest_option keeps the earlier of two equally near ones.
constexpr option_spec written_options[] = {
    // The driver.
    {"--driver", one, both, "FILE", "a TOML file of the driver's parameters; options override it"},
    {"--qts", one, both, "Q", "the driver's total Q (or give two of --qts, --qes and --qms)"},
    {"--qes", one, both, "Q", "the driver's electrical Q"},
    {"--qms", one, both, "Q", "the driver's mechanical Q"},
    {"--vas", one, both, "VOLUME",
     "the driver's equivalent compliance volume (cu ft, or L, ft3, m3)", unit::cubic_foot},
    {"--fs", one, both, "HZ", "the driver's free-air resonance (Hz)", unit::hertz},
    {"--re", one, both, "OHM", "the voice coil's DC resistance (ohms)", unit::ohm},
    {"--sd", one, both, "AREA", "the cone's area (cm2, or in2, m2)", unit::square_centimetre},
    {"--xmax", one, both, "LENGTH", "the cone's one-way peak linear excursion (mm, or cm, in, m)",
     unit::millimetre},
    {"--pe", one, both, "W", "the driver's thermal power rating (W)", unit::watt},
    {"--le",
     one,
     both,
     "INDUCTANCE",
     "the voice coil's inductance (mH, or uH; default {})",
     unit::millihenry,
     {},
     {},
     zero},
    // The designs.
    {"--qtc", list, closed, "Q",
     "a wanted Qtc, or lr2 (0.5), bessel (0.577), butterworth (0.707), chebyshev (1.0); "
     "repeat it or list values with commas",
     unit::none, "lr2 bessel butterworth chebyshev"},
    {"--vb", list, groups, "VOLUME", "a box volume (cu ft, or L, ft3, m3); repeat or list",
     unit::cubic_foot},
    {"--filled", flag, closed_optimise, "", "the boxes are filled"},
    {"--f3", list, vented, "HZ", "a cut-off frequency (Hz); repeat or list", unit::hertz},
    {"--alignment", list, vented, "NAME",
     "a classical alignment, exact for the box's Ql: b4, qb3, sbb4, c4, lr4, bl4, cd4, or all "
     "that exist for the driver; repeat or list",
     unit::none, "b4 qb3 sbb4 c4 lr4 bl4 cd4 all"},
    {"--fb", one, vented, "HZ", "tune every box but the alignments' to this frequency (Hz) instead",
     unit::hertz},
    {"--ql",
     one,
     vented_optimise,
     "Q",
     "the box's leakage Q (default {}, a typical box)",
     unit::none,
     {},
     {},
     leakage_q},
    // The filters ahead of the driver.
    {"--eq", list, every_group, "STAGE",
     "a filter ahead of the driver, in the chain's order; repeat: lt:FP,QP, lt:F0,Q0,FP,QP, "
     "hp:FC[,order=N][,kind=bw|lr][,q=Q], lp:..., shelf:F0,DB[,slope=S|q=Q], peq:F0,DB,q=Q|bw=OCT, "
     "gain:DB; a corner as 0.8fb in vented and optimise"},
    // The vents.
    {"--vent-diameter", one, vented_optimise, "LENGTH",
     "the inner diameter of each round vent (inches, or mm, cm, m); optimise: a list to try "
     "(default 50mm,63mm,75mm,90mm,110mm,125mm,160mm)",
     unit::inch},
    {"--vents",
     one,
     vented_optimise,
     "N",
     "how many equal vents (default {}); optimise: a list to try (default 1,2,3)",
     unit::none,
     {},
     {},
     vent_count},
    {"--port-speed-limit",
     one,
     vented_optimise,
     "M/S",
     "the vents' highest air speed before they are heard (default {} m/s)",
     unit::metre_per_second,
     {},
     {},
     vent_speed_limit},
    // The search.
    {"--grid",
     one,
     optimise,
     "N",
     "points of each log grid, of Vb and of Fb, ends included (default {})",
     unit::none,
     {},
     {},
     grid_points},
    {"--kinds", one, optimise, "LIST", "the kinds of box to search: closed, vented or both",
     unit::none, "closed vented"},
    {"--vb-span",
     one,
     optimise,
     "A:B",
     "the grid of Vb, from A to B times Vas (default {})",
     unit::none,
     {},
     {},
     vb_span},
    {"--fb-span",
     one,
     optimise,
     "A:B",
     "the grid of Fb, from A to B times Fs (default {})",
     unit::none,
     {},
     {},
     fb_span},
    {"--allow-long-vents", flag, optimise, "",
     "let a vent be longer than the inside is deep (bent, or a slot)"},
    {"--max-gross", one, optimise, "VOLUME",
     "pick designs of no more gross volume (cu ft, or L, ft3, m3)", unit::cubic_foot},
    {"--f3-below", one, optimise, "HZ", "pick designs of no higher F3 (Hz)", unit::hertz},
    {"--output-above", one, optimise, "DB", "pick designs of no less maximum output (dB)"},
    {"--amp", one, both, "W", "the amplifier's power into Re (W), where it is below Pe",
     unit::watt},
    {"--target-spl", one, both, "DB", "a level wanted in the passband (dB at 1 m)"},
    {"--sample-rate",
     one,
     both,
     "HZ",
     "the sample rate of the chains' digital biquads in the JSON (default {} Hz)",
     unit::hertz,
     {},
     {},
     sample_rate},
    {"--band-top",
     one,
     both,
     "HZ",
     "the top of the passband for F3 and the maximum output (default {} Hz)",
     unit::hertz,
     {},
     {},
     band_top},
    // The build.
    {"--driver-displacement",
     one,
     both,
     "VOLUME",
     "the driver's own volume inside the box (cu ft, or L, ft3, m3; default {})",
     unit::cubic_foot,
     {},
     {},
     zero},
    {"--vent-wall",
     one,
     both,
     "LENGTH",
     "the vents' wall thickness (mm, or cm, in, m; default {})",
     unit::millimetre,
     {},
     {},
     vent_wall},
    {"--bracing",
     one,
     both,
     "PERCENT",
     "the bracing's volume, in percent of the net (default {})",
     unit::percent,
     {},
     {},
     zero},
    {"--ratio",
     one,
     both,
     "H:W:D",
     "the inside's height to width to depth (default {})",
     unit::none,
     {},
     {},
     ratio},
    {"--height", one, both, "LENGTH", "the inside height (mm, or cm, in, m); give two of three",
     unit::millimetre},
    {"--width", one, both, "LENGTH", "the inside width (mm, or cm, in, m); give two of three",
     unit::millimetre},
    {"--depth", one, both, "LENGTH", "the inside depth (mm, or cm, in, m); give two of three",
     unit::millimetre},
    {"--wall",
     one,
     both,
     "LENGTH",
     "the boards' thickness (mm, or cm, in, m; default {})",
     unit::millimetre,
     {},
     {},
     wall},
    // The drive.
    {"--drive",
     one,
     both,
     "VOLTS",
     "the drive level in volts rms (default {})",
     unit::volt,
     {},
     {},
     drive_volts},
    {"--power", one, both, "W", "the drive level as the power into Re (W), instead of --drive",
     unit::watt},
    // The output.
    {"--units",
     one,
     both,
     "SYSTEM",
     "read bare numbers and show figures first in the conversation's units (cu ft, in) or in "
     "metric ones (L, mm); default {}",
     unit::none,
     "conversation metric",
     {},
     conversation_units},
    {"--format", one, both, "FORMAT",
     "text (the default: '# ' lines, then the CSV table), csv (the table alone) or json",
     unit::none, "text csv json"},
    {"--svg", one, both, "FILE",
     "also draw the response into this SVG file; '-' for the picture alone on standard output"},
    {"--panels", one, both, "LIST",
     "the picture's panels, of level, delay, eq, spl, excursion, port, max-spl and impedance "
     "(default: the level, the delay and every panel with data)",
     unit::none, "level delay eq spl excursion port max-spl impedance"},
    {"--from", one, both, "HZ", "lowest frequency of the table (Hz)", unit::hertz},
    {"--to", one, both, "HZ", "highest frequency of the table (Hz)", unit::hertz},
    {"--points-per-octave",
     one,
     both,
     "N",
     "rows per octave, 1 to 1000 (default {})",
     unit::none,
     {},
     {},
     points_per_octave},
};

// takes compares against these names as literals, so a renamed or added subcommand needs its cases
// there and in owners_of as well.
constexpr subcommand_spec all_subcommands[] = {
    {"closed", "closed-box designs, one per Qtc or volume"},
    {"vented",
     "vented-box designs: the alignment, or one per volume, cut-off frequency or classical "
     "alignment"},
    {"optimise",
     "which box to build: the front of boxes that none beats on gross volume, F3 and "
     "maximum output, and designs picked from it; a run of its own"},
};

// The edit distance of two short names, by the usual dynamic programme.
std::size_t distance(std::string_view a, std::string_view b) {
  // One row is kept instead of the whole grid. It starts as the distances from an empty a, where
  // reaching the first j letters of b takes j insertions.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    // Reaching an empty b from i letters takes i deletions. The old value was saved first, as the
    // next cell needs it for its diagonal.
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // Here row[j] still belongs to the previous row and row[j - 1] already to this one, so the
      // three choices are dropping a letter of a, adding one of b, and keeping or replacing one.
      // From --fz to --fs, replacing the last letter costs 1 and keeping the others costs nothing.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The table with each default written into its help: the texts live as long as the program.
struct option_table {
  // These own the characters that the finished options' views point into. A short text can be
  // stored inside the string object itself, so a vector that grew would move the characters and
  // leave those views dangling.
  std::vector<std::string> helps, defaults;
  std::vector<option_spec> options;
  option_table() {
    // Room for every text first: a help points into its string, which must not move.
    helps.reserve(std::size(written_options));
    defaults.reserve(std::size(written_options));
    // Taken by copy, because the written rows are constant and help and default_value are changed
    // below.
    for (option_spec o : written_options) {
      if (o.default_of != nullptr) {
        defaults.push_back(o.default_of());
        std::string help(o.help);
        // For --le, "default {}" becomes "default 0". The first {} found is the one replaced, so a
        // help has one place for its default.
        help.replace(help.find("{}"), 2, defaults.back());
        helps.push_back(std::move(help));
        o.help = helps.back();
        o.default_value = defaults.back();
      }
      options.push_back(o);
    }
  }
};

const option_table& table() {
  // Built on the first call, once even if threads race to it, and then shared. Its address stays
  // fixed, which is what lets find_option hand out pointers to its rows.
  static const option_table built;
  return built;
}

}  // namespace

std::span<const option_spec> companion_options() {
  return table().options;
}

std::span<const subcommand_spec> companion_subcommands() {
  return all_subcommands;
}

// Decides by the option's scope. With scope both the name is not looked at, so even an empty or
// unknown one gets true; the other scopes compare the name and give false for one they do not
// list, every_group included.
bool takes(const option_spec& option, std::string_view subcommand) {
  switch (option.scope) {
    case both:
      return true;
    case groups:
      return subcommand == "closed" || subcommand == "vented";
    case closed:
      return subcommand == "closed";
    case vented:
      return subcommand == "vented";
    case optimise:
      return subcommand == "optimise";
    case closed_optimise:
      return subcommand == "closed" || subcommand == "optimise";
    case vented_optimise:
      return subcommand == "vented" || subcommand == "optimise";
    case every_group:
      return subcommand == "closed" || subcommand == "vented" || subcommand == "optimise";
  }
  return false;
}

// Puts into words the same groups that takes tests, so the two switches have to change together.
std::string_view owners_of(option_scope scope) {
  switch (scope) {
    case both:
      return "the whole run";
    case groups:
      return "closed and vented";
    case closed:
      return "closed";
    case vented:
      return "vented";
    case optimise:
      return "optimise";
    case closed_optimise:
      return "closed and optimise";
    case vented_optimise:
      return "vented and optimise";
    case every_group:
      return "closed, vented and optimise";
  }
  return "";
}

// nullptr has two meanings here: no such option, or one that this subcommand does not take. A
// caller that must tell them apart can ask find_any_option as well.
const option_spec* find_option(std::string_view subcommand, std::string_view name) {
  const option_spec* found = find_any_option(name);
  return found != nullptr && takes(*found, subcommand) ? found : nullptr;
}

const option_spec* find_any_option(std::string_view name) {
  for (const option_spec& o : companion_options()) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// Returns the closest option that the subcommand takes, or an empty string when none is near
// enough.
std::string nearest_option(std::string_view subcommand, std::string_view name) {
  // Names are short, so that a long word needs no work.
  if (name.size() > 40) return {};
  std::string best;
  // One letter off for a short name, two for a long one: further off is no suggestion, but a
  // guess.
  std::size_t best_distance = name.size() >= 8 ? 3 : 2;
  for (const option_spec& o : companion_options()) {
    // Options of other subcommands are passed over, so that a suggestion is one the subcommand
    // would accept.
    if (!takes(o, subcommand)) continue;
    // The beginning of a name, of four characters or more with its dashes, counts as one letter
    // off however much is missing. --driver-d is 2 away from --driver, but as the beginning of
    // --driver-displacement it counts 1, so the longer name is suggested.
    const bool prefix = name.size() >= 4 && o.name.substr(0, name.size()) == name;
    const std::size_t d = prefix ? 1 : distance(name, o.name);
    // The bound is exclusive and tightens with each better match: a name of 8 characters or more
    // starts at 3 and so accepts a distance of 2. Equal distances keep the earlier row, so in a
    // vented group --fz suggests --fs, though --f3 and --fb are as near.
    if (d < best_distance) {
      best_distance = d;
      best = o.name;
    }
  }
  return best;
}

}  // namespace ovantic
