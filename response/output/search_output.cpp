/*
 * Turns a finished search report into text in three ways: a CSV table, lines that start with '#',
 * and a JSON document. One list of cells per design feeds both the table and the JSON objects, so
 * the two agree on columns, order and rounding. The comment lines are put together from small
 * helpers that word a box, its figures and the trade between neighbouring picks. Each pick also
 * carries a shell command, which the text and the JSON take from the same function. Lengths and
 * volumes arrive in SI units and are converted just before printing.
 */
#include "response/output/search_output.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "response/common/program.h"
#include "response/common/quoting.h"
#include "response/common/units.h"
#include "response/output/fixed_text.h"
#include "response/output/json_numbers.h"

namespace ovantic {
namespace {

using json = nlohmann::ordered_json;

// One cell of a design's row: a number at its decimals, a word, or empty.
struct cell {
  // The key is both the CSV heading and the JSON key. Neither it nor `word` owns its characters,
  // so both must point at text that outlives the cell.
  const char* key;
  std::optional<double> number;
  int decimals = 0;
  std::string_view word = {};
};

// The columns are listed here and nowhere else in the writers: adding, dropping or moving a cell
// changes the CSV header, its rows and the JSON objects together. The keys must not depend on the
// design, since the header is taken from a default one.
std::vector<cell> cells_of(const searched_design& d) {
  const bool vented = d.kind == box_kind::vented;
  const auto when_vented = [&](double value) -> std::optional<double> {
    if (!vented) return std::nullopt;
    return value;
  };
  const auto litres = [](double m3) { return from_si(m3, unit::litre); };
  const auto mm = [](double m) { return from_si(m, unit::millimetre); };
  // Fb is passed as it stands and not through when_vented, so a closed design's cell for it is
  // empty only when d.fb itself is.
  return {
      {"kind", std::nullopt, 0, vented ? "vented" : "closed"},
      {"vents", when_vented(d.vents), 0},
      {"vent_d_mm", when_vented(mm(d.vent_diameter)), 1},
      {"vb_l", litres(d.vb), 4},
      {"gross_l", litres(d.gross), 4},
      {"fb_hz", d.fb, 4},
      {"f3_hz", d.f3, 4},
      {"max_spl_db", d.output.spl_db, 4},
      {"limit", std::nullopt, 0, output_limit_name(d.output.limit)},
      {"limit_hz", d.output.hz, 4},
      {"vent_len_mm", when_vented(mm(d.vent_length)), 1},
      {"pipe_hz", when_vented(d.pipe_hz), 1},
      {"depth_mm", mm(d.depth), 1},
      {"peak_db", d.peak_db, 4},
  };
}

// A number is first written at its cell's decimals and the JSON value is taken from that text, so
// it holds what the CSV prints: an F3 of 31.353468 becomes 31.3535 in both.
json design_object(const searched_design& d) {
  json out = json::object();
  for (const cell& c : cells_of(d)) {
    if (!c.word.empty()) {
      out[c.key] = std::string(c.word);
    } else if (c.number && std::isfinite(*c.number)) {
      out[c.key] = number_of(fixed_text(*c.number, c.decimals));
    } else {
      // An empty cell becomes null, and so does an infinity or a NaN, which JSON cannot express.
      // The key is kept, so every design object has the same keys.
      out[c.key] = nullptr;
    }
  }
  return out;
}

std::string litres_text(double m3) {
  return fixed_text(from_si(m3, unit::litre), 2) + " L";
}

std::string mm_text(double m) {
  return fixed_text(from_si(m, unit::millimetre), 1) + " mm";
}

std::string hz_text(double hz) {
  return fixed_text(hz, 2) + " Hz";
}

// The sign is judged on the rounded text, not on the value: 3.1 at two decimals gives "+3.10",
// while 0.001 rounds to "0.00" and gets no plus.
std::string signed_text(double value, int decimals) {
  const std::string text = fixed_text(value, decimals);
  return text.starts_with('-') || text.find_first_not_of("0.") == std::string::npos ? text
                                                                                    : "+" + text;
}

// What sets the output, in words: "vent 17 m/s at 27.00 Hz", "thermal 80 W at 60.00 Hz".
std::string limit_words(const search_study& s, const passband_output& o) {
  std::string what(output_limit_name(o.limit));
  // A rating that is not set prints as 0, as reading an empty optional would be undefined. A limit
  // with no case here would add no figure, just its name and frequency.
  switch (o.limit) {
    case output_limit::thermal:
      what += " " + shortest(s.driver.pe.value_or(0.0)) + " W";
      break;
    case output_limit::amplifier:
      what += " " + shortest(s.amp_w.value_or(0.0)) + " W";
      break;
    case output_limit::excursion:
      what += " " + fixed_text(from_si(s.driver.xmax.value_or(0.0), unit::millimetre), 1) + " mm";
      break;
    case output_limit::vent:
      what += " " + shortest(s.vent_speed_limit) + " m/s";
      break;
  }
  return what + " at " + hz_text(o.hz);
}

// The box and its vents, in words, for a pick's or an alignment's line.
std::string box_words(const searched_design& d) {
  // A vented design must carry an Fb, which is read below without a test. The result looks like
  // "vented, net 30.00 L, gross 35.00 L; Fb 31.35 Hz, 2 vents 63.0 mm across, cut 120.0 mm long".
  std::string text = d.kind == box_kind::closed ? "closed" : "vented";
  text += ", net " + litres_text(d.vb) + ", gross " + litres_text(d.gross);
  if (d.kind == box_kind::vented) {
    text += "; Fb " + hz_text(*d.fb) + ", " + std::to_string(d.vents) +
            (d.vents == 1 ? " vent " : " vents ") + mm_text(d.vent_diameter) + " across, cut " +
            mm_text(d.vent_length) + " long";
  }
  return text;
}

std::string figures_words(const search_study& s, const searched_design& d) {
  return "F3 " + hz_text(d.f3) + "; maximum output " + fixed_text(d.output.spl_db, 2) +
         " dB, set by " + limit_words(s, d.output);
}

// `number` counts from 1, as do the numbers in trade_line and the labels in the picture. The
// outside dimensions and the headroom are left out when the pick has none.
std::string pick_line(const search_request& request, const search_pick& p, std::size_t number) {
  const searched_design& d = p.design;
  std::string line = "# pick " + std::to_string(number) + ": " + box_words(d);
  if (p.box) {
    const box_dimensions& e = p.box->external;
    line += "; outside " + fixed_text(from_si(e.height, unit::millimetre), 1) + " x " +
            fixed_text(from_si(e.width, unit::millimetre), 1) + " x " + mm_text(e.depth) + " in " +
            mm_text(p.box->wall) + " boards";
  }
  line += "; " + figures_words(request.asked, d);
  if (!p.headroom.empty()) {
    line += "; headroom";
    for (std::size_t i = 0; i < p.headroom.size(); ++i) {
      line += (i == 0 ? " " : ", ") + std::string(output_limit_name(p.headroom[i].limit)) + " " +
              fixed_text(p.headroom[i].db, 1) + " dB";
    }
  }
  return line + "\n";
}

// "+3.10 dB, -4.20 Hz for +8.00 L" from one pick to the next.
std::string trade_line(const searched_design& from, const searched_design& to, std::size_t next) {
  // Each difference is the next pick less this one, so a deeper next pick shows a negative figure
  // in Hz. The subtraction comes before the rounding, so its last digit can differ from that of
  // the two printed figures subtracted.
  return "#   to pick " + std::to_string(next) + ": " +
         signed_text(to.output.spl_db - from.output.spl_db, 2) + " dB and " +
         signed_text(to.f3 - from.f3, 2) + " Hz for " +
         signed_text(from_si(to.gross - from.gross, unit::litre), 2) + " L\n";
}

std::string alignment_name_of(const alignment_place& a) {
  if (!a.named) return "closed Qtc 0.707";
  std::string name(alignment_name(*a.named));
  // std::toupper is undefined for a negative char, hence the step through unsigned char.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "alignment " + name;
}

std::string alignment_line(const search_request& request, const alignment_place& a) {
  std::string line = "# " + alignment_name_of(a) + ": ";
  // Without a design there is no box to word, so the line ends with the rule that was broken, or
  // with no_f3 when none is recorded.
  if (!a.design) {
    return line + "no design meets the rules (" +
           std::string(search_rule_name(a.broken.value_or(search_rule::no_f3))) + ")\n";
  }
  line += box_words(*a.design) + "; " + figures_words(request.asked, *a.design);
  if (a.on_front) return line + ": on the front\n";
  line += ": behind the front, which offers";
  bool first = true;
  // Adds one alternative, with " or " between those that are printed. A gain that is absent, zero,
  // negative or NaN is passed over.
  const auto offer = [&](const std::optional<double>& gain, const std::string& text) {
    if (!gain || !(*gain > 0.0)) return;
    line += (first ? " " : " or ") + text;
    first = false;
  };
  // Gains are held as positive improvements, so the direction is written as text: an F3 gain of
  // 4.2 prints as "-4.20 Hz". Each text is built before `offer` tests the gain, so value_or is
  // needed for one that is empty.
  offer(a.gain_spl_db, "+" + fixed_text(a.gain_spl_db.value_or(0.0), 2) + " dB");
  offer(a.gain_f3_hz, "-" + fixed_text(a.gain_f3_hz.value_or(0.0), 2) + " Hz");
  offer(a.gain_volume,
        "-" + fixed_text(from_si(a.gain_volume.value_or(0.0), unit::litre), 2) + " L");
  return line + " at no cost in the other two\n";
}

std::string rules_line(const search_result& r) {
  std::string line = "# of " + std::to_string(r.candidates) + " candidates, removed:";
  // The index serves both as the place in `removed` and as the rule's own value, so the counts
  // must stand in the order of the search_rule enumerators, from 0.
  for (std::size_t i = 0; i < search_rule_count; ++i) {
    line += (i == 0 ? " " : ", ") + std::to_string(r.removed.at(i)) + " " +
            std::string(search_rule_name(static_cast<search_rule>(i)));
  }
  return line + "; " + std::to_string(r.front.size()) + " on the front\n";
}

std::string relaxation_line(const relaxation& x) {
  std::string line = "# relaxed, " + std::string(relaxed_name(x.limit)) + ": a front of " +
                     std::to_string(x.front_size) + " designs";
  if (x.gain_spl_db) {
    line += ", " + signed_text(*x.gain_spl_db, 2) + " dB at the loudest pick";
  }
  return line + "\n";
}

// `word` as a shell reads it back: as it is, or in single quotes.
std::string shell_word(const std::string& word) {
  // An empty word has to be quoted, or the shell would drop it. A character outside this list,
  // such as a space or a dollar sign, brings quotes too: my woofer.toml becomes 'my woofer.toml'.
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789_./:=,+-%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one is
      // written and the quote is opened again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Enough digits of a 32-bit figure to read back as it: what the conversation takes.
std::string float_text(float value) {
  return shortest(value);
}

}  // namespace

std::string design_command(const search_request& request, const searched_design& d) {
  std::string command = program_name;
  bool wall = false;
  for (const std::string& word : request.run_words) {
    command += ' ';
    command += shell_word(word);
    // Remembers whether the run already set the board thickness, so that the end of the function
    // does not add it a second time.
    wall = wall || word == "--wall";
  }
  const search_study& s = request.asked;
  if (d.kind == box_kind::closed) {
    command += " closed --vb " + float_text(d.conversation_vb) + "ft3";
    if (s.filled) command += " --filled";
  } else {
    // Needs d.fb to be set. Fb is narrowed to the 32-bit figure that the command line takes, and
    // twelve significant digits keep the noise of the unit conversion out of the diameter: 0.063 m
    // is written as 63mm.
    command += " vented --vb " + float_text(d.conversation_vb) + "ft3 --fb " +
               float_text(static_cast<float>(*d.fb)) + " --vent-diameter " +
               significant(from_si(d.vent_diameter, unit::millimetre), 12) + "mm --vents " +
               std::to_string(d.vents);
    // Leakage and the vent speed limit are written only when they differ from their defaults, and
    // only for a vented box.
    if (s.ql != default_leakage_q) command += " --ql " + float_text(s.ql);
    if (s.vent_speed_limit != default_vent_speed_limit) {
      command += " --port-speed-limit " + shortest(s.vent_speed_limit);
    }
  }
  // The chain as given, but for a stage relative to Fb ahead of a closed box, which has none.
  for (std::size_t i = 0; i < request.eq_words.size() && i < s.eq.size(); ++i) {
    if (d.kind == box_kind::closed && s.eq[i].corner.times_fb) continue;
    command += " --eq " + shell_word(request.eq_words[i]);
  }
  // A board's thickness asks for the cut list.
  if (!wall)
    command += " --wall " + significant(from_si(s.build.wall, unit::millimetre), 12) + "mm";
  return command;
}

std::string search_table(const std::vector<searched_design>& front) {
  std::string out;
  // The keys are the same for any design, so a default one is enough for the header, and an empty
  // front still gives a table with its header row.
  for (const cell& c : cells_of(searched_design{})) {
    if (!out.empty()) out += ',';
    out += c.key;
  }
  out += '\n';
  for (const searched_design& d : front) {
    // `out` already holds the header, so a separate flag marks the first cell of a row. A cell
    // without a word or a finite number writes nothing between its commas, which keeps the number
    // of columns constant.
    bool first = true;
    for (const cell& c : cells_of(d)) {
      if (!first) out += ',';
      first = false;
      if (!c.word.empty()) {
        out += c.word;
      } else if (c.number && std::isfinite(*c.number)) {
        out += fixed_text(*c.number, c.decimals);
      }
    }
    out += '\n';
  }
  return out;
}

std::string search_comment_lines(const search_request& request, const search_report& report) {
  const search_study& s = request.asked;
  std::string out = "# optimise: ";
  if (!request.driver_name.empty()) out += request.driver_name + ", ";
  out += "Qts " + conversation_figure(s.driver.conversation.qts, 3) + ", Vas " +
         conversation_figure(s.driver.conversation.vas, 2) + " cu ft, Fs " +
         conversation_figure(s.driver.conversation.fs, 2) + " Hz; the passband to " +
         hz_text(s.band_top) + ", at 1 m in half space\n";
  if (!request.eq_words.empty()) {
    out += "# optimise: each candidate through the chain";
    for (std::size_t i = 0; i < request.eq_words.size(); ++i) {
      out += (i == 0 ? " " : ", ") + request.eq_words[i];
      // Marks the stages that design_command leaves out of a closed design's command.
      if (i < s.eq.size() && s.eq[i].corner.times_fb) out += " (vented only)";
    }
    out += ": its F3 and maximum output are through it\n";
  }
  for (const std::string& note : request.notes) out += "# note: " + note + "\n";
  if (report.picks.empty()) {
    out += report.result.front.empty() ? "# no design meets every rule: the front is empty\n"
                                       : "# no design of the front meets the bounds given\n";
  }
  for (std::size_t i = 0; i < report.picks.size(); ++i) {
    out += pick_line(request, report.picks[i], i + 1);
    // The last pick has no next one to trade against. At i = 0 the lines are those of pick 1, then
    // the trade to pick 2, then the command for pick 1.
    if (i + 1 < report.picks.size()) {
      out += trade_line(report.picks[i].design, report.picks[i + 1].design, i + 2);
    }
    out += "#   " + design_command(request, report.picks[i].design) + "\n";
  }
  for (const alignment_place& a : report.alignments) out += alignment_line(request, a);
  out += rules_line(report.result);
  for (const relaxation& x : report.relaxations) out += relaxation_line(x);
  return out;
}

std::string search_json(const search_request& request, const search_report& report) {
  json doc = json::object();
  json front = json::array();
  for (const searched_design& d : report.result.front) front.push_back(design_object(d));
  json picks = json::array();
  for (const search_pick& p : report.picks) {
    json pick = design_object(p.design);
    json headroom = json::object();
    for (const limit_headroom& h : p.headroom) {
      // The limit's name is the key, so a limit listed twice would keep just its later figure. The
      // figure has two decimals here and one in pick_line.
      headroom[std::string(output_limit_name(h.limit))] = number_of(fixed_text(h.db, 2));
    }
    pick["headroom_db"] = headroom;
    pick["command"] = design_command(request, p.design);
    picks.push_back(pick);
  }
  json alignments = json::array();
  for (const alignment_place& a : report.alignments) {
    json entry = json::object();
    entry["name"] = a.named ? std::string(alignment_name(*a.named)) : "closed_0.707";
    // The name goes in before this, as the document keeps its keys in the order of insertion.
    // Without a design the design's keys are missing, not null, and `feasible` tells the two cases
    // apart.
    if (a.design) entry.update(design_object(*a.design));
    entry["feasible"] = a.design.has_value();
    entry["on_front"] = a.on_front;
    // Both arms are made json so that the conditional has a single type. The scale brings a volume
    // to litres: 0.005 cubic metres gives 5.
    const auto gain = [](const std::optional<double>& g, double scale) {
      return g ? json(number_of(fixed_text(*g * scale, 4))) : json(nullptr);
    };
    entry["gain_spl_db"] = gain(a.gain_spl_db, 1.0);
    entry["gain_f3_hz"] = gain(a.gain_f3_hz, 1.0);
    entry["gain_volume_l"] = gain(a.gain_volume, 1.0 / cubic_metres_per_litre);
    alignments.push_back(entry);
  }
  json rules = json::array();
  // Indexed by the value of search_rule, so the order must follow that enum, and a new rule needs
  // its key here.
  constexpr const char* rule_keys[] = {"no_f3", "not_flat", "vent_length", "vent_fit",
                                       "pipe_resonance"};
  for (std::size_t i = 0; i < search_rule_count; ++i) {
    // A braced list whose items are pairs starting with a string becomes an object. As `rules` is
    // already an array, that object is appended as one element.
    rules.push_back({{"rule", rule_keys[i]}, {"removed", report.result.removed.at(i)}});
  }
  json relaxed = json::array();
  // Indexed by the value of the relaxation's limit, so a new enumerator needs its key at the
  // matching place.
  constexpr const char* relaxed_keys[] = {"bent_vent", "vent_speed_25", "double_power", "xmax_1.5"};
  for (const relaxation& x : report.relaxations) {
    relaxed.push_back(
        {{"rule", relaxed_keys[static_cast<std::size_t>(x.limit)]},
         {"front_size", x.front_size},
         {"gain_spl_db",
          x.gain_spl_db ? json(number_of(fixed_text(*x.gain_spl_db, 4))) : json(nullptr)}});
  }
  // The order of these assignments is the order of the keys in the output, which starts with the
  // front and ends with the relaxed limits.
  doc["front"] = front;
  doc["picks"] = picks;
  doc["alignments"] = alignments;
  doc["rules"] = rules;
  doc["relaxed"] = relaxed;
  return doc.dump(2) + "\n";
}

}  // namespace ovantic
