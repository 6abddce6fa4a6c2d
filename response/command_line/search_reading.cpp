/*
 * Builds a search_request from a command line whose first group holds the options of optimise.
 * search_request_of refuses the options the search cannot use, then reads the units, the driver
 * and the limits it must have, and after that the search's own options, the bounds, the build and
 * the output. Lists and spans typed by the user replace the defaults of search_study rather than
 * add to them. The table of refused options also answers unused_by_search, and through it decides
 * which words run_words_of leaves out.
 */
#include "response/command_line/search_reading.h"

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "response/command_line/driver_request.h"
#include "response/command_line/eq_reading.h"
#include "response/command_line/run_options.h"
#include "response/common/quoting.h"
#include "response/common/response_error.h"

namespace ovantic {
namespace {

// The options of the whole run whose figures the search has no use for, and why.
struct unused_option {
  const char* name;
  // Completes the message after "has no place in optimise: ", so it is worded as the end of that
  // sentence.
  const char* why;
};
constexpr unused_option unused_options[] = {
    {"--from", "its passband is scanned from the band top down to a tenth of Fs"},
    {"--to", "its passband is scanned from the band top down to a tenth of Fs"},
    {"--points-per-octave", "its scan has 48 points an octave"},
    {"--panels", "its picture has panels of its own"},
    {"--drive", "its output is the most each box plays, whatever the drive"},
    {"--power", "its output is the most each box plays, whatever the drive"},
    {"--target-spl", "its output is the most each box plays, whatever the level wanted"},
    {"--sample-rate", "it writes no filter's digital coefficients"},
};

// The options of the whole run that a design's own command line repeats.
bool repeated(std::string_view name) {
  // These two say how the output is written, not what is computed, so they stay out of the
  // repeated words.
  for (const char* skipped : {"--format", "--svg"}) {
    if (name == skipped) return false;
  }
  if (unused_by_search(name)) return false;
  const option_spec* o = find_any_option(name);
  // An option must be known and have the scope `both`; others are left out without an error.
  return o != nullptr && o->scope == option_scope::both;
}

// What the search needs of the driver beyond its three figures, as the options give it.
void require_limits(const study_driver& d) {
  // Gathers what is missing before throwing, so one message names it all.
  std::vector<std::string> missing;
  if (!d.re) missing.emplace_back("--re");
  if (!d.sd) missing.emplace_back("--sd");
  if (!d.xmax) missing.emplace_back("--xmax");
  if (!d.pe) missing.emplace_back("--pe");
  // Qes stands for the three Qs here, since two of them determine the third.
  if (!d.qes) missing.emplace_back("two of --qts, --qes and --qms");
  if (missing.empty()) return;
  std::string list;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    // The last item is joined by "and", earlier ones by commas: three missing items read "--re,
    // --sd and --pe", two read "--re and --pe".
    if (i > 0) list += i + 1 == missing.size() ? " and " : ", ";
    list += missing[i];
  }
  throw usage_error("optimise needs " + list +
                    ": its figures are the driver's limits over each box's passband");
}

// "0.2:3": two numbers above zero, the lower first.
std::pair<double, double> span_of(const char* option, const std::string& text) {
  // Exactly one colon is accepted. In "0.2:3" it is at 3, which gives 0.2 below it and 3 above.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
    throw usage_error(std::string(option) + ": " + quoted(text) +
                      " is not two ends, LOW:HIGH, such as 0.2:3");
  }
  const double low = parse_measure(option, std::string_view(text).substr(0, colon), unit::none);
  const double high = parse_measure(option, std::string_view(text).substr(colon + 1), unit::none);
  // Equal ends are refused as well, so 2:2 fails like 3:0.2, and a returned span has a width above
  // zero.
  if (!(low < high)) {
    throw usage_error(std::string(option) + ": " + quoted(text) +
                      " does not run upwards: give the lower end first");
  }
  return {low, high};
}

void read_kinds(const typed_options& g, search_study& s) {
  const std::string* text = g.one("--kinds");
  if (text == nullptr) return;
  // Both are cleared so that the list alone decides; without --kinds the study's defaults stand.
  // Naming a kind twice changes nothing.
  s.closed = s.vented = false;
  for (const std::string_view item : split_list("--kinds", *text)) {
    if (item == "closed") {
      s.closed = true;
    } else if (item == "vented") {
      s.vented = true;
    } else {
      throw usage_error("--kinds: " + quoted(item) + " is not a kind of box: closed or vented");
    }
  }
}

void read_vents(const typed_options& g, unit_system units, search_study& s) {
  if (const std::string* text = g.one("--vents")) {
    // Drops the default counts, which would otherwise be tried along with those typed.
    s.vent_counts.clear();
    for (const std::string_view item : split_list("--vents", *text)) {
      s.vent_counts.push_back(parse_count("--vents", item, 1, max_vent_count));
    }
  }
  if (const std::string* text = g.one("--vent-diameter")) {
    s.vent_diameters.clear();
    for (const std::string_view item : split_list("--vent-diameter", *text)) {
      const double inches =
          parse_measure("--vent-diameter", item, unit::inch, unit_rule::optional, units);
      // The text is read in inches and stored in SI: 1 inch becomes 0.0254 m.
      s.vent_diameters.push_back(to_si(inches, unit::inch));
    }
  }
  // Counts and diameters are combined, so 3 counts and 4 diameters make 12 sets. The check follows
  // both lists because a list that was not given still counts with its defaults, and repeated
  // items count too.
  if (s.vent_counts.size() * s.vent_diameters.size() > max_vent_sets) {
    throw usage_error("--vents and --vent-diameter give " +
                      std::to_string(s.vent_counts.size() * s.vent_diameters.size()) +
                      " sets of vents to try, more than " + std::to_string(max_vent_sets));
  }
  if (const auto limit = optional_measure(g, "--port-speed-limit")) s.vent_speed_limit = *limit;
}

// The volume is converted to SI, while the other two bounds keep their options' default units and
// stay empty when not given.
void read_bounds(const typed_options& g, unit_system units, search_bounds& b) {
  if (const std::string* text = g.one("--max-gross")) {
    b.max_gross =
        to_si(parse_measure("--max-gross", *text, unit::cubic_foot, unit_rule::optional, units),
              unit::cubic_foot);
  }
  b.f3_below = optional_measure(g, "--f3-below");
  b.output_above = optional_measure(g, "--output-above");
}

// Produces the names and values as separate words, the run's part first and then the groups in
// order.
std::vector<std::string> run_words_of(const typed_run& o) {
  std::vector<std::string> words;
  std::vector<std::string> order = o.run.order;
  for (const auto& group : o.groups) {
    order.insert(order.end(), group.second.order.begin(), group.second.order.end());
  }
  for (const std::string& name : order) {
    if (!repeated(name)) continue;
    words.push_back(name);
    // A flag has no text to find, so it adds its name alone.
    if (const std::string* value = o.one(name)) words.push_back(*value);
  }
  return words;
}

}  // namespace

bool unused_by_search(std::string_view option) {
  for (const unused_option& u : unused_options) {
    if (option == u.name) return true;
  }
  return false;
}

search_request search_request_of(const typed_run& o) {
  // Comes before the other readings, so a refused option is reported ahead of a bad value
  // elsewhere. With several present, the first in the table is named, not the first typed.
  for (const unused_option& u : unused_options) {
    if (o.one(u.name) != nullptr) {
      throw usage_error(std::string(u.name) + " has no place in optimise: " + u.why);
    }
  }
  search_request r;
  const unit_system units = system_of(o);
  const driver_reading driver = read_driver(
      "optimise", [&](std::string_view option) { return o.one(option); }, units);
  require_limits(driver.driver);
  search_study& s = r.asked;
  s.driver = driver.driver;
  r.driver_name = driver.name;
  r.notes = driver.notes;
  // The search's own options are read from this group alone, so the command line must have at
  // least one.
  const typed_options& g = o.groups.front().second;
  if (const std::string* text = g.one("--grid")) s.grid = parse_count("--grid", *text, 1, max_grid);
  read_kinds(g, s);
  // Both ends are assigned together; without the option both defaults stay.
  if (const std::string* text = g.one("--vb-span")) {
    std::tie(s.vb_from, s.vb_to) = span_of("--vb-span", *text);
  }
  if (const std::string* text = g.one("--fb-span")) {
    std::tie(s.fb_from, s.fb_to) = span_of("--fb-span", *text);
  }
  if (const auto ql = optional_quantity(g, "--ql")) s.ql = *ql;
  s.filled = g.flag("--filled");
  read_vents(g, units, s);
  s.allow_long_vents = g.flag("--allow-long-vents");
  // The stages are read for the search, and the texts as typed are kept beside them in eq_words.
  if (const auto eq = g.values.find("--eq"); eq != g.values.end()) {
    s.eq = eq_stages_of(eq->second, eq_place::search);
    r.eq_words = eq->second;
  }
  read_bounds(g, units, r.bounds);
  s.amp_w = optional_measure(o, "--amp");
  if (const auto top = optional_measure(o, "--band-top")) s.band_top = *top;
  // build_of returns nothing when no build option or displacement was given; the search then goes
  // on with a default build, whereas request_of keeps the empty result.
  s.build = build_of(o, driver.displacement).value_or(study_build{});
  s.build.displacement = driver.displacement;
  r.format = format_of(o);
  if (const std::string* svg = o.one("--svg")) r.svg_path = *svg;
  if (r.svg_path == "-" && o.one("--format") != nullptr) {
    throw usage_error("--svg - writes the picture alone: --format has no table to shape");
  }
  // Needs the path read just above.
  check_picture_path(o, r.svg_path);
  r.shown = length_units(o, units);
  r.run_words = run_words_of(o);
  return r;
}

}  // namespace ovantic
