/*
 * Keeps the tables of options and subcommands and answers lookups in them. find_any_option
 * searches for an exact name, find_option adds the test that the subcommand takes it, and
 * nearest_option offers a likely spelling for a mistyped name. The spans and pointers handed out
 * refer to constant tables that last as long as the program.
 */
#include "response/options.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ovantic {
namespace {

using enum option_arity;
using enum option_scope;

// Order counts: nearest_option keeps the earlier of two equally near names, so for the closed box
// "--qt" suggests "--qts" and not "--qtc".
constexpr option_spec all_options[] = {
    {"--qts", one, both, "Q", "the driver's total Q", true},
    {"--vas", one, both, "CUFT", "the driver's equivalent compliance volume (cu ft)", true},
    {"--fs", one, both, "HZ", "the driver's free-air resonance (Hz)", true},
    {"--qtc", list, closed, "Q", "a wanted Qtc; repeat it or list values with commas"},
    {"--vb", list, both, "CUFT", "a box volume (cu ft); repeat or list"},
    {"--filled", flag, closed, "", "the boxes are filled"},
    {"--f3", list, vented, "HZ", "a cut-off frequency (Hz); repeat or list"},
    {"--fb", one, vented, "HZ", "tune every box to this frequency (Hz) instead"},
    {"--ql", one, vented, "Q", "the box's leakage Q (default 7, a typical box)"},
    {"--format", one, both, "FORMAT",
     "text (the default: '# ' lines, then the CSV table), csv (the table alone) or json", false,
     "text csv json"},
    {"--svg", one, both, "FILE",
     "also draw the response into this SVG file; '-' for the "
     "picture alone on standard output"},
    {"--from", one, both, "HZ", "lowest frequency of the table (Hz)"},
    {"--to", one, both, "HZ", "highest frequency of the table (Hz)"},
    {"--points-per-octave", one, both, "N", "rows per octave, 1 to 1000 (default 24)"},
};

constexpr subcommand_spec all_subcommands[] = {
    {"closed", "closed-box designs, one per Qtc or volume"},
    {"vented", "vented-box designs: the alignment, or one per volume or cut-off frequency"},
};

// The edit distance of two short names, by the usual dynamic programme.
std::size_t distance(std::string_view a, std::string_view b) {
  // One row is enough: after pass i, row[j] is the distance from the first i characters of `a` to
  // the first j of `b`.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, since the next column needs it as its diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::span<const option_spec> companion_options() {
  return all_options;
}

std::span<const subcommand_spec> companion_subcommands() {
  return all_subcommands;
}

bool takes(const option_spec& option, std::string_view subcommand) {
  return option.scope == both || (option.scope == closed && subcommand == "closed") ||
         (option.scope == vented && subcommand == "vented");
}

// Null both for an unknown name and for one the subcommand does not take, such as "--filled" with
// "vented".
const option_spec* find_option(std::string_view subcommand, std::string_view name) {
  const option_spec* found = find_any_option(name);
  return found != nullptr && takes(*found, subcommand) ? found : nullptr;
}

const option_spec* find_any_option(std::string_view name) {
  for (const option_spec& o : all_options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

std::string nearest_option(std::string_view subcommand, std::string_view name) {
  // Names are short, so that a long word needs no work.
  if (name.size() > 40) return {};
  std::string best;
  // One above the largest distance accepted, so that at most two edits are forgiven.
  std::size_t best_distance = 3;
  for (const option_spec& o : all_options) {
    if (!takes(o, subcommand)) continue;
    // A start of at least four characters, dashes included, counts as a single edit: "--points"
    // finds "--points-per-octave", which is 11 insertions away.
    const bool prefix = name.size() >= 4 && o.name.substr(0, name.size()) == name;
    const std::size_t d = prefix ? 1 : distance(name, o.name);
    if (d < best_distance) {
      best_distance = d;
      best = o.name;
    }
  }
  return best;
}

}  // namespace ovantic
