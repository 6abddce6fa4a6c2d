/*
 * Turns what the engine works out for a design, and what it warns of or gives up on, into English
 * text. Warnings and failures arrive as variants: warning_text and the public message_of visit
 * them, and the type held picks the overload of text_of or message_of that words it. A failure's
 * words also pass through usage or fault, which attach the exit status. report_of builds a
 * design's comment lines in a report_text, which it hands to the writers of the closed and vented
 * formulas, then adds the lines on alignment and tuning. Nothing is kept between calls, so each
 * text depends only on its arguments.
 */
#include "response/output/words.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>

#include "acoustics/units.h"
#include "closed_box/closed_box_report.h"
#include "engine/curve_figures.h"
#include "response/common/quoting.h"
#include "response/common/response_error.h"
#include "response/output/fixed_text.h"
#include "vented_box/vented_box_report.h"

namespace ovantic {
namespace {

// A report being built, written to as the conversation writes to its console, each of its
// lines a comment of the table.
struct report_text {
  std::string text;
  // Puts the comment mark at the head of a line. write adds no mark of its own, so a line begun
  // with write must carry its "# " in the text, as the lines report_of adds do.
  void line_start() { text += "# "; }
  void write(std::string_view part) { text += part; }
  void write_number(float value, int decimals) { text += conversation_fixed(value, decimals); }
};

std::string hz(double value) {
  return frequency_figure(value);
}

// A box's leakage Q in its legend, as the conversation's other figures there.
std::string ql_text(float ql) {
  return conversation_figure(ql, 2);
}

// The ends of the Qtcs that boxes give, in a message.
std::string lower_bound(float value) {
  // Widening to double is exact, so bound_text starts from the very value held in 32 bits; the
  // side tells it which end of the range the figure is.
  return bound_text(static_cast<double>(value), bound_side::lower);
}
std::string upper_bound(float value) {
  return bound_text(static_cast<double>(value), bound_side::upper);
}

std::string box_words(bool filled) {
  return filled ? "a filled box" : "an unfilled box";
}

// "an invalid operation", "a division by zero", "an overflow".
const char* condition_name(fp_condition c) {
  switch (c) {
    case fp_condition::invalid_operation:
      return "an invalid operation";
    case fp_condition::division_by_zero:
      return "a division by zero";
    case fp_condition::overflow:
      return "an overflow";
  }
  // Reached only by a value outside the three cases above, so that a message still has words for
  // it.
  return "an arithmetic fault";
}

// The '# ' line of an aligned design: its name, alpha and h, its parameter or the Qts it
// needs, and how far its curve rises.
std::string alignment_line(const design& d, const study_driver& driver) {
  // Both d.aligned and d.named are read without a check, so a design that has an aligned box must
  // also have its alignment's name. report_of calls this only where d.aligned is set.
  const aligned_box& box = *d.aligned;
  std::string line = "# " + design_name(d.number) + " alignment " + upper_name(*d.named) +
                     ": alpha " + fixed_text(box.alpha, 4) + ", h " + fixed_text(box.h, 4);
  // Only some aligned boxes hold a k; the others leave it out of the line.
  if (box.k) line += ", k " + fixed_text(*box.k, 4);
  if (is_discrete(*d.named)) {
    const double qts = static_cast<double>(driver.conversation.qts);
    // The sign chooses the word and the size is printed without it: a driver of Qts 0.36 where
    // 0.40 is needed gives -10, written "10.0% below". An exact match gives 0 and reads "0.0%
    // above".
    const double off = (qts - box.qts_needed) / box.qts_needed * 100.0;
    line += "; it needs Qts " + fixed_text(box.qts_needed, 4) + ", the driver's is " +
            fixed_text(std::fabs(off), 1) + (off < 0.0 ? "% below" : "% above");
  }
  // The threshold keeps the line from announcing a peak that its three decimals cannot show: a
  // rise of 0.000637 dB is printed as 0.001, while one of 0.000141 dB, which would print as 0.000,
  // takes the second wording.
  line += box.peak_db >= least_peak_db
              ? "; the alignment's own curve peaks " + fixed_text(box.peak_db, 3) + " dB above 0"
              : "; the alignment's own curve does not rise above 0 dB";
  return line + "\n";
}

// Why alignment `a` does not exist for the driver, with the Qts it needs and the ones that
// do.
std::string no_alignment(const failure::alignment_does_not_exist& f) {
  const alignment a = f.named;
  std::string message = "--alignment " + std::string(alignment_name(a)) + ": no " + upper_name(a) +
                        " box exists for Qts " + shortest(f.qts) + " at Ql " + shortest(f.ql);
  // Without a known need the message goes straight on to the alignments that do exist.
  if (f.needs) {
    const qts_range& q = *f.needs;
    // A discrete alignment needs a single Qts, held in q.low, and q.high is not read for it. The
    // ends come from discrete_qts_tolerance but "10%" is written out in the text, so the two must
    // change together. With a tolerance of 0.1, a need of 0.4 gives "0.3600 to 0.4400".
    if (is_discrete(a)) {
      message += "; it needs Qts " + fixed_text(q.low, 4) + ", within 10% (" +
                 fixed_text(q.low * (1.0 - discrete_qts_tolerance), 4) + " to " +
                 fixed_text(q.low * (1.0 + discrete_qts_tolerance), 4) + ")";
    } else {
      // A range without an upper end holds an infinite q.high, which is put in words instead of
      // being printed as a number.
      message += "; it needs Qts from " + fixed_text(q.low, 4) + " to " +
                 (std::isfinite(q.high) ? fixed_text(q.high, 4) : std::string("any higher"));
    }
  }
  std::string those;
  for (const alignment other : f.existing) {
    // The separator goes before each name but the first, so the list has no trailing comma and
    // stays empty when nothing exists, which the return below turns into "none".
    those += (those.empty() ? "" : ", ") + std::string(alignment_name(other));
  }
  return message + "; for this driver: " + (those.empty() ? "none" : those);
}

// A unit's other reading, for a bare number most likely meant in it, and its name in words.
struct other_reading {
  unit u;
  const char* words;
};
std::optional<other_reading> other_reading_of(unit taken) {
  switch (taken) {
    case unit::inch:
      return other_reading{unit::millimetre, "millimetres"};
    case unit::millimetre:
      return other_reading{unit::inch, "inches"};
    case unit::cubic_foot:
      return other_reading{unit::litre, "litres"};
    case unit::litre:
      return other_reading{unit::cubic_foot, "cubic feet"};
    case unit::square_centimetre:
      return other_reading{unit::square_inch, "square inches"};
    case unit::square_inch:
      return other_reading{unit::square_centimetre, "square centimetres"};
    // A unit without a counterpart here gives no reading, and taken_as then passes over the number
    // without a hint.
    default:
      return std::nullopt;
  }
}

// What bare number `b` was taken as, and how to write it in `other`.
std::string hint_for(const bare_number& b, const other_reading& other) {
  // The message quotes the number as it was typed, so that the user recognises it; the conversion
  // below works from the whole of b.text, not from this printable form.
  const std::string text = printable(b.text, 40);
  const std::string symbol(entry_of(b.taken).symbol);
  const std::string other_symbol(entry_of(other.u).symbol);
  const double value = std::strtod(b.text.c_str(), nullptr);
  // The conversion goes through SI: "75" taken as inches is 1.905 m, then 1905 mm; "62" taken as
  // cubic feet comes out as 1755.64 L at six significant digits.
  const std::string as_other = significant(from_si(to_si(value, b.taken), other.u), 6);
  const std::string given =
      b.in_file ? b.name + " = " + text + " in the driver file" : b.name + " " + text;
  // The two places have different spellings: a driver file wants a quoted value with a space, vas
  // = "62 L", and the command line wants the unit joined to the number, 75mm.
  const std::string written =
      b.in_file ? b.name + " = \"" + text + " " + other_symbol + "\"" : text + other_symbol;
  return "; " + given + " was taken as " + text + " " + symbol + " (" + as_other + " " +
         other_symbol + "): for " + other.words + " write " + written;
}

// What the bare numbers named by `names` were taken as and how to write them in the unit
// they were more likely meant in: "; --vent-diameter 75 was taken as 75 in (1905.0 mm): for
// millimetres write 75mm". Nothing for a number written with its unit.
std::string taken_as(const response_request& request,
                     std::initializer_list<std::string_view> names) {
  std::string out;
  for (const bare_number& b : request.bare) {
    // Names are compared whole, and each match adds its own hint, in the order of request.bare and
    // not that of `names`. Two doubtful numbers therefore give two hints, one after the other.
    if (std::find(names.begin(), names.end(), b.name) == names.end()) continue;
    const auto other = other_reading_of(b.taken);
    if (!other) continue;
    out += hint_for(b, *other);
  }
  return out;
}

// Each warning's words.
std::string text_of(const warning::qtc_above_loss_q& x, const response_request&) {
  return "it cannot be built: no box reaches a Qtc of " + shortest(x.qtc) + "; in " +
         box_words(x.filled) + " it must lie below the box's loss Q of " + upper_bound(x.loss_q);
}

std::string text_of(const warning::qtc_below_infinite_box& x, const response_request&) {
  return "it cannot be built: a Qtc of " + shortest(x.qtc) +
         " needs a box of negative volume; with Qts " + shortest(x.qts) + " in " +
         box_words(x.filled) + " it must lie above " + lower_bound(x.lowest) +
         ", the Qtc of a box of infinite volume";
}

std::string text_of(const warning::volume_underflows& x, const response_request&) {
  return "it cannot be built: its volume comes out 0 in the conversation's 32-bit figures, "
         "from a Vas of " +
         shortest(x.vas) + " cu ft too small for them";
}

std::string text_of(const warning::out_of_range&, const response_request&) {
  return std::string("its figures are out of range for a response");
}

std::string text_of(const warning::qts_too_high& x, const response_request&) {
  return "a Qts of " + shortest(x.qts) + " is above " +
         conversation_figure(static_cast<float>(x.highest), 1) +
         ", too high for a vented box: its formulas' figures mean little";
}

std::string text_of(const warning::tuned_far& x, const response_request&) {
  return "it is tuned to " + conversation_figure(x.fb, 2) + " Hz, " + fixed_text(x.ratio, 2) +
         " times Fs: so far from the driver's resonance the box's model means little";
}

std::string text_of(const warning::vents_too_narrow& x, const response_request& request) {
  // Both lengths are in inches and follow the request's unit system, unlike the warnings below
  // that print millimetres in either system.
  return "its vents are too narrow for its tuning: a vent of " +
         vent_length_text(x.diameter_in, request.shown.system) + " comes out " +
         vent_length_text(x.length_in, request.shown.system) +
         " long; give a wider --vent-diameter or more --vents";
}

std::string text_of(const warning::vents_resonate& x, const response_request&) {
  return "its vents resonate as pipes at " + fixed_text(x.hz, 1) +
         " Hz, inside the table's range, where the box's model does not hold";
}

std::string text_of(const warning::vents_reach_speed_limit& x, const response_request&) {
  return "its vents reach their speed limit at " + fixed_text(x.power_w, 2) + " W, below the " +
         fixed_text(x.drive_w, 2) + " W of the drive: give wider or more vents";
}

std::string text_of(const warning::cone_passes_xmax& x, const response_request&) {
  // Excursion and Xmax are both in metres, so their ratio needs no conversion: 0.006 m against
  // 0.004 m is printed as 6.00 mm, 1.50 times an Xmax of 4.00 mm. "There" in the text means at the
  // drive's power, not at the power where Xmax is reached.
  return "its cone reaches Xmax at " + fixed_text(x.power_w, 2) + " W, below the " +
         fixed_text(x.drive_w, 2) + " W of the drive: there it moves " +
         fixed_text(from_si(x.excursion, unit::millimetre), 2) + " mm at " +
         frequency_figure(x.hz) + " Hz, " + fixed_text(x.excursion / x.xmax, 2) +
         " times its Xmax of " + fixed_text(from_si(x.xmax, unit::millimetre), 2) + " mm";
}

std::string text_of(const warning::transform_unbuildable& x, const response_request&) {
  // The first wording states that k is at or below zero without testing it, so this warning may be
  // raised only for such a k or for one that is not finite.
  const std::string k = std::isfinite(x.k) ? "has k " + fixed_text(x.k, 3) + ", at or below zero"
                                           : "has no finite k (Q0/QP equals FP/F0)";
  return "its closed-box transform " + k +
         ": the one-op-amp circuit cannot realise it, so build it as a biquad or in DSP; its "
         "figures are worked out all the same";
}

std::string text_of(const warning::transform_on_vented&, const response_request&) {
  return std::string(
      "a closed-box transform assumes a closed box's second-order roll-off, which a vented box "
      "does not have");
}

std::string text_of(const warning::vents_do_not_fit&, const response_request&) {
  return std::string("its vents do not fit the inside's depth: see its vent line");
}

std::string text_of(const warning::vent_wider_than_box& x, const response_request& request) {
  return "its vents are " + fixed_text(from_si(x.outer_diameter, unit::millimetre), 1) +
         " mm across outside, more than its box's inside at " +
         fixed_text(from_si(x.smallest_inside, unit::millimetre), 1) + " mm" +
         taken_as(request, {"--vent-diameter"});
}

std::string text_of(const warning::vent_too_long& x, const response_request& request) {
  return "its vents come out " + fixed_text(x.length, 2) + " m long, longer than the " +
         shortest(x.longest) + " m of any box" + taken_as(request, {"--vent-diameter"});
}

std::string text_of(const warning::implausible_moving_mass& x, const response_request& request) {
  // The mass and area are in SI, while cones are usually compared in grams per square centimetre.
  // A mass of 0.00732 kg on 0.053 m2 is 0.138 kg per m2, which becomes 0.014 g per cm2; limits of
  // 0.3 and 30 become 0.03 and 3.
  const auto grams_per_cm2 = [](double kg_per_m2) {
    return kg_per_m2 / kilograms_per_gram * square_metres_per_square_centimetre;
  };
  const double grams = x.mms / kilograms_per_gram;
  // Vas and Sd are each looked up under two names, the option's and the driver file's, because a
  // bare number keeps the name it was given under. Leaving one out would lose the hint for that
  // source.
  return "its cone's moving mass comes out " + significant(grams, 3) + " g on " +
         significant(from_si(x.sd, unit::square_centimetre), 4) + " cm2, " +
         significant(grams_per_cm2(x.mms / x.sd), 2) + " g per cm2, where cones weigh " +
         significant(grams_per_cm2(x.lightest), 3) + " to " +
         significant(grams_per_cm2(x.heaviest), 3) + " g per cm2" +
         taken_as(request, {"--vas", "vas", "--sd", "sd"});
}

failure_message usage(std::string text) {
  return {status_usage, std::move(text)};
}
failure_message fault(std::string text) {
  return {status_design_fault, std::move(text)};
}

// Each failure's message and status: a usage error for what the study asks for, a design
// fault for what the arithmetic cannot do.
failure_message message_of(const failure::no_alignment_for_driver& f, const response_request&) {
  return usage("--alignment all: no classical alignment exists for Qts " + shortest(f.qts) +
               " at Ql " + shortest(f.ql));
}

failure_message message_of(const failure::too_many_designs& f, const response_request&) {
  return usage("at most " + std::to_string(f.most) + " designs at once, not " +
               std::to_string(f.count));
}

failure_message message_of(const failure::closed_group_without_designs&, const response_request&) {
  return usage("closed needs at least one --qtc or --vb");
}

failure_message message_of(const failure::qtc_given_by_no_box& f, const response_request&) {
  // Both ends are named as exclusive, "above" and "below", and each goes through its own bound
  // function so that it is written as that end of the range.
  return usage("--qtc " + shortest(f.qtc) + ": no box gives this Qtc with Qts " + shortest(f.qts) +
               (f.filled ? " in a filled box" : "") + "; it must lie above " +
               lower_bound(f.lowest) + " and below " + upper_bound(f.loss_q));
}

failure_message message_of(const failure::alignment_does_not_exist& f, const response_request&) {
  return usage(no_alignment(f));
}

failure_message message_of(const failure::empty_range& f, const response_request&) {
  // Two texts that differ may still be the same number in the 32 bits they are held in.
  const std::string why = f.from_given && f.to_given && f.from == f.to
                              ? "--from and --to are the same in the 32 bits they are held in"
                              : "--from must be below --to";
  // An end that was not given is marked "(by default)", so the user can see which limit the other
  // one ran up against. Where either end is a default, even equal ends get the wording about
  // order, since the other wording speaks of both options as given.
  return usage("the range from " + hz(f.from) + " Hz" + (f.from_given ? "" : " (by default)") +
               " to " + hz(f.to) + " Hz" + (f.to_given ? "" : " (by default)") +
               " is empty: " + why);
}

failure_message message_of(const failure::too_many_rows& f, const response_request&) {
  return usage("the range from " + hz(f.from) + " Hz to " + hz(f.to) + " Hz gives " +
               std::to_string(f.rows) + " rows, more than " + std::to_string(f.most));
}

failure_message message_of(const failure::gross_volume_unknown& f, const response_request&) {
  return usage(design_name(f.design) + ": its gross volume cannot be worked out");
}

failure_message message_of(const failure::inside_cannot_hold& f, const response_request& request) {
  return usage("the inside dimensions given cannot hold " + design_name(f.design) +
               "'s gross volume of " + volume_text(f.gross, request.shown.system));
}

// Boards too thick for the box: the option given that leaves no room, the boards' or the
// inside's shape.
failure_message message_of(const failure::wall_too_thick& f, const response_request& request) {
  const display_units& shown = request.shown;
  const std::string boards = length_text(f.wall, shown);
  const std::string smallest = length_text(f.smallest_inside, shown);
  // The cause named is the first that applies: a --wall that was given is blamed even if the
  // inside's shape was given too. Otherwise the default boards are blamed, but only when no shape
  // was given, and last the shape itself.
  if (request.wall_given) {
    return usage("--wall " + boards + " is too thick for " + design_name(f.design) +
                 ", whose smallest inside dimension is " + smallest);
  }
  if (request.shape_given.empty()) {
    return usage("boards of the default " + boards + " (--wall) are too thick for " +
                 design_name(f.design) + ", whose smallest inside dimension is " + smallest);
  }
  // shape_given is ready-made wording for the options used. An " and " in it means two of them,
  // which only changes the verb: "leave" for two, "leaves" for one.
  const bool two = request.shape_given.find(" and ") != std::string::npos;
  return usage(request.shape_given + (two ? " leave " : " leaves ") + design_name(f.design) +
               " no room for boards " + boards + " thick: its smallest inside dimension is " +
               smallest);
}

// What a calculation was working out, in words.
const char* step_words(calculation_step step) {
  // Each phrase has to fit two sentences in the message for a calculation fault: after "the
  // calculation of", and alone before a colon. A new step therefore needs a noun phrase, not a
  // verb.
  switch (step) {
    case calculation_step::box_for_qtc:
      return "the box for its Qtc";
    case calculation_step::infinite_box_qtc:
      return "the Qtc of a box of infinite volume";
    case calculation_step::box_for_volume:
      return "the box for its volume";
    case calculation_step::box_for_f3:
      return "the box for its F3";
    case calculation_step::alignment:
      return "the conversation's alignment";
    case calculation_step::aligned_box:
      return "the alignment's box";
    case calculation_step::vent_length:
      return "its vents' length";
  }
  return "its figures";
}

failure_message message_of(const failure::calculation_fault& f, const response_request&) {
  const std::string what = step_words(f.step);
  // With a floating-point condition the message names it, as in "design 2: the calculation of its
  // vents' length meets an overflow". Without one, domain_message gives the reason, so it must be
  // filled in for those faults.
  return fault(design_name(f.design) + ": " +
               (f.condition
                    ? "the calculation of " + what + " meets " + condition_name(*f.condition)
                    : what + ": " + f.domain_message));
}

failure_message message_of(const failure::response_beyond_arithmetic& f, const response_request&) {
  return fault(design_name(f.design) + ": its response is beyond the range of the arithmetic");
}

failure_message message_of(const failure::response_not_finite& f, const response_request&) {
  return fault(design_name(f.design) + ": its response is not finite at " + hz(f.hz) + " Hz");
}

failure_message message_of(const failure::limits_not_finite& f, const response_request&) {
  return fault(design_name(f.design) + ": its limits are not finite at " + hz(f.hz) + " Hz");
}

failure_message message_of(const failure::chain_not_finite& f, const response_request&) {
  return fault(design_name(f.design) + ": its figures through its EQ are not finite at " +
               hz(f.hz) +
               " Hz, so far from the chain's corners that they leave the numbers' range");
}

failure_message message_of(const failure::no_default_range& f, const response_request&) {
  // This is a design fault and not a usage error, as the range came from the designs and not from
  // the user, who is told which options replace it.
  return fault("the designs give no range of frequencies to tabulate (from " + hz(f.from) +
               " Hz to " + hz(f.to) + " Hz); give one with --from and --to");
}

}  // namespace

std::string design_name(std::size_t number) {
  return "design " + std::to_string(number);
}

std::string upper_name(alignment a) {
  std::string out(alignment_name(a));
  // Only the letters a to z change, whatever the locale; digits pass through, so "qb3" becomes
  // "QB3".
  for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return out;
}

// A volume of the conversation's in the system's unit: "0.33 cu ft", "9.35 L".
std::string design_volume(float cubic_feet, unit_system system) {
  if (system == unit_system::conversation) return conversation_figure(cubic_feet, 2) + " cu ft";
  // The volume is held in cubic feet, so litres are reached through cubic metres: 1.09 cu ft is
  // 0.030865 m3, printed as "30.87 L".
  return fixed_text(from_si(to_si(static_cast<double>(cubic_feet), unit::cubic_foot), unit::litre),
                    2) +
         " L";
}

std::string legend_of(const design& d, unit_system system) {
  // A closed design's figures are read from d.closed, and a vented one's below from the design
  // itself, where d.fb must be set because it is read without a check.
  if (d.kind == box_kind::closed) {
    const closed_box_design& c = d.closed;
    return "closed, Vb " + design_volume(c.vb, system) + ", Qtc " + conversation_figure(c.qtc, 3) +
           ", Fc " + conversation_figure(c.fc, 2) + " Hz, " + (d.filled ? "filled" : "unfilled");
  }
  const std::string kind = d.named ? "vented " + upper_name(*d.named) : "vented";
  // The box's tuning as built, which the formulas' Fb, for comparison, need not be.
  return kind + ", Vb " + design_volume(d.vb, system) + ", Fb " + conversation_figure(*d.fb, 2) +
         " Hz as built, Ql " + ql_text(d.ql);
}

std::string report_of(const design& d, const study_driver& driver, unit_system system) {
  const std::string name = design_name(d.number);
  // A vented box's formulas give an F3 and an Fb of their own, beside those of its curve and
  // of the box as built: they are for comparison.
  report_text report{"# " + name + ": " + legend_of(d, system) + "\n# " + name +
                     " formulas, as the conversation prints them" +
                     (d.kind == box_kind::vented ? ", for comparison" : "") + ":\n"};
  // A closed box's report ends with its formulas; the Qts warning, the alignment and the tuning
  // below concern vented boxes only.
  if (d.kind == box_kind::closed) {
    write_closed_box_figures(report, d.closed);
    // A member of a local object is not moved on return by itself, so std::move spares a copy of
    // the text.
    return std::move(report.text);
  }
  // The conversation's warning, as a comment of the table.
  if (qts_too_high_for_vented(driver.conversation.qts)) {
    report.write("# ");
    report.write(qts_too_high_warning);
  }
  write_vented_figures(report, driver.conversation, d.vented);
  if (d.aligned) report.write(alignment_line(d, driver));
  // The formulas' Fb has already been printed among the figures above, so this line tells the
  // reader which of the two tunings the curve follows.
  if (d.tuned_fb) {
    report.write("# " + name + " tuned to Fb " + conversation_figure(*d.tuned_fb, 2) +
                 " Hz instead of the formulas' " + conversation_figure(d.vented.fb, 2) +
                 " Hz: its curve is the tuned box's\n");
  }
  return std::move(report.text);
}

std::string warning_text(const design_warning& w, const response_request& request) {
  // Every overload takes the request, even those that do not use it, so that this one call fits
  // them all. A warning type added without its own text_of stops the build here.
  return std::visit([&](const auto& x) { return text_of(x, request); }, w);
}

std::string volume_text(double cubic_metres, unit_system system) {
  const std::string feet = fixed_text(from_si(cubic_metres, unit::cubic_foot), 2) + " cu ft";
  const std::string litres = fixed_text(from_si(cubic_metres, unit::litre), 2) + " L";
  return system == unit_system::conversation ? feet + " (" + litres + ")"
                                             : litres + " (" + feet + ")";
}

std::string vent_length_text(float inches, unit_system system) {
  if (system == unit_system::conversation) return conversation_figure(inches, 2) + " in";
  return fixed_text(from_si(to_si(static_cast<double>(inches), unit::inch), unit::millimetre), 1) +
         " mm";
}

int length_decimals(unit u) {
  // length_text, rounded_up and rounded_down all take their digits from here. They must go on
  // sharing them, or a rounded length would be printed with other digits than it was rounded to.
  return u == unit::millimetre ? 1 : u == unit::metre ? 4 : 2;
}

double rounded_up(double metres, unit u) {
  const double scale = std::pow(10.0, length_decimals(u));
  // In millimetres the scale is 10, so 0.37813 m is 3781.3 steps, raised to 3782 and returned as
  // 378.2 mm. The 1e-9 of a step taken off first keeps a length already on a step, but carried a
  // hair above it by the conversion, from being raised a whole step more.
  return to_si(std::ceil(from_si(metres, u) * scale - 1e-9) / scale, u);
}

double rounded_down(double metres, unit u) {
  const double scale = std::pow(10.0, length_decimals(u));
  // 50.87 mm is 508.7 steps, lowered to 508 and returned as 50.8 mm. There is no allowance as in
  // rounded_up: a length a hair under a step goes down to the step below, which keeps to the side
  // that fits.
  return to_si(std::floor(from_si(metres, u) * scale) / scale, u);
}

std::string length_text(double metres, const display_units& display) {
  const auto in = [&](unit u) {
    return fixed_text(from_si(metres, u), length_decimals(u)) + " " +
           std::string(entry_of(u).symbol);
  };
  std::string text = in(display.length);
  // The inches are added only beside another unit, so a length shown in inches is not printed
  // twice.
  if (display.inches_too && display.length != unit::inch) text += " (" + in(unit::inch) + ")";
  return text;
}

failure_message message_of(const study_failure& failure, const response_request& request) {
  // The type held picks one of the overloads above, so every alternative of study_failure needs
  // its own. Unlike a missing text_of, a missing one here need not stop the build: a variant can
  // be made from its alternative, and the call would then come back to this function without end.
  return std::visit([&](const auto& f) { return message_of(f, request); }, failure);
}

}  // namespace ovantic
