/*
 * Turns a request and its results into the '# ' comment lines that describe the designs and the
 * table's columns, and into the notes and warnings for an error sink. comment_lines sets the
 * order: notes, driver warnings, reports, curve figures, limit and build figures, then the key to
 * the columns. The line helpers return whole lines with their line ends, or an empty string where
 * there is nothing to say, so callers simply append them. Optional values in the results decide
 * which lines and phrases appear, and figures are converted to display units only as they are
 * written.
 */
#include "response/output/text_output.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "acoustics/units.h"
#include "engine/columns.h"
#include "engine/evaluate.h"
#include "response/output/eq_text.h"
#include "response/output/fixed_text.h"
#include "response/output/table.h"
#include "response/output/words.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// Digits after the point of the frequencies in the figures.
constexpr int figure_frequency_decimals = 2;

std::string hz(double f) {
  return frequency_figure(f) + " Hz";
}

// The space before the unit is there for the percent sign too: 0.35 with three digits and "%"
// gives "0.350 %".
std::string figure(double value, int decimals, const char* unit) {
  return fixed_text(value, decimals) + " " + unit;
}

// Serves the design's own warnings, those of its range and those of its build, so that all three
// read alike among the comment lines.
std::string warning_line(std::size_t number, const design_warning& w,
                         const response_request& request) {
  return "# warning: " + design_name(number) + ": " + warning_text(w, request) + "\n";
}

// The text of report_of must bring its own line end, since the first warning is appended straight
// after it.
std::string reports(const response_request& request, const study_results& r) {
  std::string out;
  for (const design_result& result : r.designs) {
    out += report_of(result.d, request.asked.driver, request.shown.system);
    for (const design_warning& w : result.d.warnings) {
      out += warning_line(result.d.number, w, request);
    }
  }
  return out;
}

// "# design N curve: -3 dB at F Hz, peak P dB at F Hz\n" (or "no peak"), and where the
// curve dips, "# design N curve: first -3 dB at F Hz, then a dip to L dB at F Hz, below -3 dB
// from F Hz to F Hz\n".
std::string curve_line(std::size_t number, const curve_figures& figures) {
  // Kept apart from the line because a curve with a dip writes a second line under the same title.
  const std::string title =
      "# " + design_name(number) + " curve, the level without the voice coil's inductance: ";
  std::string line = title;
  if (figures.minus_3db_hz) {
    line += "-3 dB at ";
    append_fixed(line, *figures.minus_3db_hz, figure_frequency_decimals);
    line += " Hz, ";
  } else {
    line += "no -3 dB point, ";
  }
  // peak_hz is a plain number beside an optional level, so it is read only once peak_db says that
  // there is a peak.
  if (figures.peak_db) {
    line += "peak ";
    append_fixed(line, *figures.peak_db, level_decimals);
    line += " dB at ";
    append_fixed(line, figures.peak_hz, figure_frequency_decimals);
    line += " Hz\n";
  } else {
    line += "no peak\n";
  }
  // The dip adds a line and leaves the first one as it is: the -3 dB point above is still printed,
  // and this line tells where the level first got there, how far it fell back and between which
  // frequencies it stayed below.
  if (const auto& dip = figures.dip) {
    line += title + "first -3 dB at ";
    append_fixed(line, dip->first_rise_hz, figure_frequency_decimals);
    line += " Hz, then a dip to ";
    append_fixed(line, dip->depth_db, level_decimals);
    line += " dB at ";
    append_fixed(line, dip->at_hz, figure_frequency_decimals);
    line += " Hz, below -3 dB from ";
    append_fixed(line, dip->from_hz, figure_frequency_decimals);
    line += " Hz to ";
    append_fixed(line, dip->to_hz, figure_frequency_decimals);
    line += " Hz\n";
  }
  return line;
}

// The most the design plays over its passband, where its circuit gives the maximum level,
// the same figure as optimise gives for the box: "# design N maximum output over its
// passband, from its F3 (...) to 200.00 Hz: 104.20 dB, set by vent at 35.00 Hz".
std::string passband_line(const response_request& request, const design_result& r) {
  // There are three outcomes: the figures where the passband was worked out, the reason where a
  // rule was broken, and no line at all where the result holds neither. The figures are tested
  // first, so a reason is read only without them.
  const std::string head = "# " + design_name(r.d.number) + " maximum output over its passband";
  const double top = request.asked.band_top;
  if (r.passband) {
    const passband_figures& p = *r.passband;
    return head + ", from its F3 (the SPL's, with the voice coil's inductance: " + hz(p.f3) +
           ") to " + hz(top) + ": " + figure(p.output.spl_db, 2, "dB") + ", set by " +
           std::string(output_limit_name(p.output.limit)) + " at " + hz(p.output.hz) + "\n";
  }
  if (!r.passband_broken) return "";
  // Every rule other than not_flat takes the second wording, so a further rule that can end up in
  // passband_broken needs its own case here.
  return head + ": none, " +
         (*r.passband_broken == search_rule::not_flat
              ? "since its SPL rises more than 3.01 dB above the passband level below " + hz(top)
              : "since its SPL is not within 3.01 dB of the passband level up to " + hz(top)) +
         "\n";
}

// Where the design's vents do not fit or reach their speed limit below the drive, the vents
// that would do both: "# design N vents that fit and stay within 17.0 m/s at 2.83 V: 2 of
// 2.48 in (63.0 mm) across and 9.69 in (246.2 mm) long".
std::string working_vents_line(const response_request& request, const design_result& r) {
  // A result with vents_fail set must hold a circuit, because the speed limit is read from it just
  // below. The same phrase `what` serves both outcomes, so the found vents and the failed search
  // are described by one condition.
  if (!r.vents_fail) return "";
  const std::string what = "fit and stay within " +
                           figure(r.d.circuit->limits.vent_speed_limit, 1, "m/s") + " at " +
                           figure(request.asked.volts, 2, "V");
  const std::string head = "# " + design_name(r.d.number) + " ";
  if (!r.working_vents) {
    // The counts and diameters are fixed words here and must stay in step with the search that
    // fills working_vents.
    return head + "no vents of 1 to 3 of 50 mm to 160 mm, nor of its own count and diameter, " +
           what + "\n";
  }
  const vent_set& v = *r.working_vents;
  // Writes both units with the system's own first: 0.063 m gives "2.48 in (63.0 mm)" in the
  // conversation system and "63.0 mm (2.48 in)" otherwise.
  const auto both = [&](double metres) {
    const std::string in = fixed_text(from_si(metres, unit::inch), 2) + " in";
    const std::string mm = fixed_text(from_si(metres, unit::millimetre), 1) + " mm";
    return request.shown.system == unit_system::conversation ? in + " (" + mm + ")"
                                                             : mm + " (" + in + ")";
  };
  return head + "vents that " + what + ": " + std::to_string(v.count) + " of " + both(v.diameter) +
         " across and " + both(v.length) + " long\n";
}

// The design's '# ' lines of its limit figures, at the drive level.
std::string limit_lines(std::size_t number, const design_circuit& d, const limit_figures& f,
                        const grid_range& range) {
  // The two frequencies are those of the grid's first and last points, so they can differ a little
  // from the ends that were asked for. Each line below repeats this head and can be read alone.
  const std::string head = "# " + design_name(number) + " at " + fixed_text(d.volts, 2) +
                           " V, from " + hz(grid_frequency(range.first, range.per_octave)) +
                           " to " + hz(grid_frequency(range.last, range.per_octave)) + ": ";
  std::string out;
  if (f.peak_excursion) {
    out += head + "peak excursion " +
           figure(f.peak_excursion->value / metres_per_millimetre, 3, "mm") + " at " +
           hz(f.peak_excursion->hz);
    // This phrase hangs on the excursion line, so the power that reaches Xmax is told only
    // together with a peak excursion.
    if (f.xmax_power_w) {
      out += "; the cone reaches Xmax at " + figure(f.xmax_power_w->value, 1, "W") + ", at " +
             hz(f.xmax_power_w->hz);
    }
    out += "\n";
  }
  // Whoever fills peak_vent_speed must fill vent_limit_power_w as well, since the second is read
  // on the strength of the first.
  if (f.peak_vent_speed) {
    out += head + "peak vent air speed " + figure(f.peak_vent_speed->value, 2, "m/s") + " at " +
           hz(f.peak_vent_speed->hz) + "; the vents reach " +
           figure(d.limits.vent_speed_limit, 1, "m/s") + " at " +
           figure(f.vent_limit_power_w->value, 1, "W") + ", at " + hz(f.vent_limit_power_w->hz) +
           "\n";
  }
  // As with the curve's peak, lowest_max_limit has no presence of its own and counts only when the
  // level is there.
  if (f.lowest_max_spl_db) {
    out += head + "lowest maximum level over the table's range " +
           figure(f.lowest_max_spl_db->value, 2, "dB") + " at " + hz(f.lowest_max_spl_db->hz) +
           ", set by " + std::string(limit_name(f.lowest_max_limit)) + "\n";
  }
  // The design's column decides whether this line appears, not the figures. Each peak adds a
  // phrase of its own, so the loop serves one peak as well as two, and the minimum between them
  // comes in only where it was found.
  if (d.columns.impedance) {
    out += head + "impedance";
    for (const value_at& peak : f.impedance_peaks) {
      out += " peak " + figure(peak.value, 2, "ohm") + " at " + hz(peak.hz) + ",";
    }
    if (f.impedance_minimum_between) {
      out += " minimum between the peaks, near the tuning, " +
             figure(f.impedance_minimum_between->value, 2, "ohm") + " at " +
             hz(f.impedance_minimum_between->hz) + ",";
    }
    if (f.impedance_minimum) {
      out += " minimum above resonance " + figure(f.impedance_minimum->value, 2, "ohm") + " at " +
             hz(f.impedance_minimum->hz);
    }
    out += "\n";
  }
  return out;
}

// The driver's '# ' lines: its parameters, its elements and its passband level at 1 W and at
// the drive level.
std::string driver_lines(const design_circuit& d, double volts) {
  const driver_model& m = d.driver;
  const electro_mechanical e = electro_mechanical_of(m);
  std::string out = "# driver: Qts " + fixed_text(m.qts(), 3) + ", Qes " + fixed_text(m.qes, 3) +
                    ", Qms " + fixed_text(m.qms, 3) + ", Re " + figure(m.re, 2, "ohm") + ", Le " +
                    figure(m.le / henries_per_millihenry, 3, "mH") + "\n";
  // These four appear only where the design has the excursion column, the one that
  // left_out_columns ties to --sd.
  if (d.columns.excursion) {
    out += "# driver: Bl " + figure(e.bl, 3, "T m") + ", Mms " +
           figure(e.mms / kilograms_per_gram, 3, "g") + ", Cms " +
           figure(e.cms / metres_per_millimetre, 4, "mm/N") + ", Rms " + figure(e.rms, 3, "kg/s") +
           "\n";
  }
  // Watts here are nominal, the voltage squared over Re and not over the impedance at some
  // frequency: 2.83 V into an Re of 8 ohm is 8.01 / 8 = 1.00 W. The voltage for 1 W below is the
  // same relation turned round, sqrt(8) = 2.83 V.
  const double power = volts * volts / m.re;
  out += "# driver: reference efficiency " + figure(e.eta0 * 100.0, 3, "%") +
         "; passband level at 1 m in half space " + figure(passband_spl_1w(m), 2, "dB") +
         " at 1 W (" + figure(std::sqrt(m.re), 2, "V") + "), " +
         figure(passband_spl(m, volts), 2, "dB") + " at " + figure(volts, 2, "V") + " (" +
         figure(power, 2, "W") + ")\n";
  return out;
}

// The vents: their count, their diameter and length first in the system's unit, with the
// other beside them, their area and their first pipe resonance.
std::string vent_line(std::size_t number, const design_vent& v, unit_system system) {
  // Takes the inches beside the metres instead of converting back, unlike its namesake in
  // working_vents_line, so the inch figure is written from the vent's own inch value. The two
  // arguments must describe the same length.
  const auto both = [&](float inches, double metres) {
    const std::string in = conversation_figure(inches, 2) + " in";
    const std::string mm = fixed_text(from_si(metres, unit::millimetre), 1) + " mm";
    return system == unit_system::conversation ? in + " (" + mm + ")" : mm + " (" + in + ")";
  };
  return "# " + design_name(number) + " vents: " + std::to_string(v.count) + " round, " +
         both(v.diameter_in, v.diameter) + " across and " + both(v.length_in, v.length) +
         " long, " + fixed_text(from_si(v.area, unit::square_centimetre), 2) + " cm2 in all" +
         (v.has_length() ? "; first pipe resonance " + fixed_text(v.pipe_resonance_hz, 1) + " Hz"
                         : ": too narrow for this tuning") +
         "\n";
}

// build_lines names this order in words after the inside dimensions, so a change here needs one
// there.
std::string dimensions_text(const box_dimensions& box, const display_units& shown) {
  return length_text(box.height, shown) + " x " + length_text(box.width, shown) + " x " +
         length_text(box.depth, shown);
}

std::string panel_text(const panel& p, const display_units& shown) {
  return std::to_string(p.count) + " of " + length_text(p.length, shown) + " x " +
         length_text(p.width, shown);
}

// Ends early when the vents fit. Otherwise it strings together the remedies: a smaller diameter
// and fewer vents where such were found, and a deeper box in every case.
std::string fit_line(const std::string& head, const vent_fit& fit, double depth,
                     const display_units& shown) {
  std::string line = head + "vents with a diameter of air behind them need " +
                     length_text(fit.depth_needed, shown) + " of the inside's " +
                     length_text(depth, shown) + " depth: ";
  if (fit.fits) return line + "they fit\n";
  line += "they do not fit";
  if (fit.largest_diameter) {
    const unit u = in_system(unit::inch, shown.system);
    // Rounded down, so that the printed diameter is never larger than the one that fits; rounding
    // to the nearest could print one slightly too large.
    line += "; at this tuning a diameter of " +
            length_text(rounded_down(*fit.largest_diameter, u), {shown.system, u, false}) + " fits";
  }
  if (fit.fewer_vents) {
    line += "; " + std::to_string(*fit.fewer_vents) +
            (*fit.fewer_vents == 1 ? " of these vents fits" : " of these vents fit");
  }
  // Rounded up for the opposite reason: a box built to the printed depth must be at least as deep
  // as the vents need.
  return line + "; or make the inside " +
         length_text(rounded_up(fit.depth_needed, shown.length), shown) + " deep\n";
}

// The design's '# ' lines of its build, lengths in the unit of the first length given.
std::string build_lines(std::size_t number, bool vented, const design_build& build,
                        const study_build& b, const display_units& shown) {
  const std::string head = "# " + design_name(number) + " ";
  const gross_volume& v = build.volume;
  // A box without vents has no vents' volume to add.
  const auto volume = [&](double m3) { return volume_text(m3, shown.system); };
  const std::string vents = vented ? " + vents " + volume(v.vents) : "";
  // Writes the volume as a sum that the reader can follow from net to gross. Each term is turned
  // into text on its own, so the printed terms may miss the printed gross in the last digit.
  std::string out = head + "volume: net " + volume(v.net) + " + driver " + volume(v.driver) +
                    vents + " + bracing " + fixed_text(b.bracing_percent, 1) + "% " +
                    volume(v.bracing) + " = gross " + volume(v.gross) + "\n";
  // Without this line, the driver's 0 in the sum above would read as a displacement that had been
  // given.
  if (!b.displacement) {
    out += head + "volume: the driver's displacement was not given and counts as 0\n";
  }
  out +=
      head + "inside: " + dimensions_text(build.box.internal, shown) + ", height x width x depth\n";
  out += head + "outside: " + dimensions_text(build.box.external, shown) + ", in boards " +
         length_text(build.box.wall, shown) + " thick\n";
  // The joints in these words settle the sizes: an inside 300 mm wide in 18 mm boards takes a
  // front 336 mm wide, which covers the sides' edges, but a top 300 mm wide, which lies between
  // the sides. The wording must therefore stay in step with the panels in build.box.
  out += head + "cut list, butt-jointed: front and back " +
         panel_text(build.box.front_back, shown) + ", over the edges of every other board; sides " +
         panel_text(build.box.sides, shown) +
         ", over the ends of the top and bottom; top and bottom " +
         panel_text(build.box.top_bottom, shown) + "\n";
  if (build.fit) out += fit_line(head, *build.fit, build.box.internal.depth, shown);
  return out;
}

// The limits' lines: the driver's once, each design's vents and limit figures and build.
std::string limits(const response_request& request, const study_results& r) {
  std::string out;
  // The study has one driver, so the first design with a circuit speaks for all of them. Where no
  // design has one, the driver's lines are left out.
  for (const design_result& result : r.designs) {
    if (result.d.circuit) {
      out += driver_lines(*result.d.circuit, request.asked.volts);
      break;
    }
  }
  for (const design_result& result : r.designs) {
    const design& d = result.d;
    if (d.vent) out += vent_line(d.number, *d.vent, request.shown.system);
    // Only the range's warnings are written here, because reports has already written the design's
    // own; adding those again would print them twice.
    for (const design_warning& w : result.range_warnings) {
      out += warning_line(d.number, w, request);
    }
    // Limit figures must come with a circuit, which is read here without a further test.
    if (result.limits) out += limit_lines(d.number, *d.circuit, *result.limits, r.range);
    out += passband_line(request, result);
    out += eq_lines(request, result, r.range);
    // In the same way a result with a build relies on the request's build, which supplies the
    // bracing and tells whether a displacement was given.
    if (result.build) {
      out += build_lines(d.number, d.kind == box_kind::vented, *result.build, *request.asked.build,
                         request.shown);
      for (const design_warning& w : result.build->warnings) {
        out += warning_line(d.number, w, request);
      }
    }
    out += working_vents_line(request, result);
  }
  return out;
}

// "--a", "--a and --b", "--a, --b and --c".
std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The first item is tested before the last, so a lone item, which is both, gets no " and " in
    // front. Of three items, the second gets ", " and the third " and ", since 2 + 1 is the size.
    out += i == 0 ? "" : i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

// N stands where table_columns puts the design's number, so "level_db_N" covers "level_db_1" and
// "level_db_3".
std::string stem(column c) {
  return std::string(column_name(c)) + "_N";
}

// Each column that the study's driver leaves out of a design of `group`, with what it
// needs: "excursion_mm_N needs --sd".
std::vector<std::string> left_out_columns(const study& s, const study_group& g) {
  const study_driver& x = s.driver;
  // This call decides what is left out, and the tests below only put the reason into words. When
  // its conditions change, the option names here must follow, or a line will ask for the wrong
  // thing.
  const limit_columns c = available_columns(s, g);
  // What the level needs, which every circuit column needs too.
  std::vector<std::string> level;
  if (!x.re) level.emplace_back("--re");
  // Two are enough because 1/Qts = 1/Qes + 1/Qms gives the third: a Qes of 0.40 and a Qms of 4.0
  // make a Qts of 0.364.
  if (!x.qes) level.emplace_back("two of --qts, --qes and --qms");
  // Puts a column's own needs ahead of the shared ones. Without --sd and --re, the excursion's
  // list becomes "--sd and --re"; with --sd given, its own part is empty and "--re" stands alone.
  const auto needs = [&](std::vector<std::string> own) {
    own.insert(own.end(), level.begin(), level.end());
    return listed(own);
  };
  std::vector<std::string> out;
  if (!c.spl) out.push_back(stem(column::spl) + " needs " + needs({}));
  if (!c.excursion) {
    out.push_back(stem(column::excursion) + " needs " +
                  needs(x.sd ? std::vector<std::string>{} : std::vector<std::string>{"--sd"}));
  }
  // The box kind is tested too, so a closed group is not told that it lacks a vent speed, a column
  // that has no meaning for it.
  if (g.kind == box_kind::vented && !c.port) {
    out.push_back(stem(column::vent_speed) + " needs " +
                  needs(g.vents.diameter_in ? std::vector<std::string>{}
                                            : std::vector<std::string>{"--vent-diameter"}));
  }
  // The three maximum columns come and go together, so they share one line and one list of needs.
  if (!c.max) {
    std::vector<std::string> own;
    if (!x.pe) own.emplace_back("--pe");
    if (!x.xmax) own.emplace_back("--xmax");
    if (!x.sd) own.emplace_back("--sd");
    out.push_back(stem(column::max_spl) + ", " + stem(column::max_power) + " and " +
                  stem(column::limit) + " need " + needs(own));
  }
  if (!c.impedance) {
    out.push_back(stem(column::impedance) + " and " + stem(column::impedance_phase) + " need " +
                  needs({}));
  }
  return out;
}

std::string columns(const response_request& request, const study_results& r) {
  // The first line gives the pattern of the names, and the lines after it tell which design each N
  // is.
  std::string out = "# columns: " + std::string(column_name(column::frequency)) + ", then " +
                    stem(column::level) + ", " + stem(column::phase) + " and " +
                    stem(column::group_delay) + " of design N";
  out += request.limits_asked ? ", and its limit columns\n" : "\n";
  for (const design_result& result : r.designs) {
    // A design without a model is listed as well, so that the reader can see why its number is
    // missing from the table's header.
    out += "#   N = " + std::to_string(result.d.number) + ": " +
           legend_of(result.d, request.shown.system) +
           (result.d.model ? "\n" : " (no columns: it cannot be built)\n");
  }
  // Without this return, a request that never asked for the limit columns would be told what they
  // need.
  if (!request.limits_asked) return out;
  // Each group's, once for each different text: the groups of a kind often say the same.
  std::vector<std::string> said;
  for (const study_group& g : request.asked.groups) {
    for (const std::string& left_out : left_out_columns(request.asked, g)) {
      // Texts are compared whole, so two groups that lack the same option share one line, while a
      // group with a different list still gets its own. The lines keep the order in which they
      // first came up.
      if (std::find(said.begin(), said.end(), left_out) != said.end()) continue;
      said.push_back(left_out);
      out += "# left out: " + left_out + "\n";
    }
  }
  return out;
}

}  // namespace

std::string comment_lines(const response_request& request, const study_results& r) {
  std::string out;
  for (const std::string& note : request.notes) out += "# note: " + note + "\n";
  for (const design_warning& w : r.driver_warnings) {
    out += "# warning: driver: " + warning_text(w, request) + "\n";
  }
  out += reports(request, r);
  // A loop of its own, run after reports, keeps all designs' reports together and ahead of the
  // first curve line.
  for (const design_result& result : r.designs) {
    if (result.curve) out += curve_line(result.d.number, *result.curve);
  }
  out += limits(request, r);
  return out + columns(request, r);
}

// Gives the notes and warnings of comment_lines without the figures, under the program's name in
// place of '# '. The two walk the results separately, so a new kind of warning has to be added to
// both.
void write_warnings(const response_request& request, const study_results& r, byte_sink& errors) {
  for (const std::string& note : request.notes) {
    errors.write("ovantic-response: note: " + note + "\n");
  }
  for (const design_warning& w : r.driver_warnings) {
    errors.write("ovantic-response: warning: driver: " + warning_text(w, request) + "\n");
  }
  for (const design_result& result : r.designs) {
    // A copy, because the results are const and the lists of the range and the build are joined to
    // it. The comment lines spread these three between reports and limits; here they follow each
    // other design by design.
    std::vector<design_warning> warnings = result.d.warnings;
    warnings.insert(warnings.end(), result.range_warnings.begin(), result.range_warnings.end());
    if (result.build) {
      warnings.insert(warnings.end(), result.build->warnings.begin(), result.build->warnings.end());
    }
    for (const design_warning& w : warnings) {
      errors.write("ovantic-response: warning: " + design_name(result.d.number) + ": " +
                   warning_text(w, request) + "\n");
    }
  }
}

}  // namespace ovantic
