/*
 * Builds one JSON document from finished results and streams it to a sink. write_json assembles a
 * head object from driver_json and one design_json per design, which call the smaller builders for
 * curve, limits, vent, box and warnings. Displayed figures are converted to their unit, printed as
 * text and parsed back, so the document carries the printed digits instead of the full double.
 * ordered_json keeps members in the order they are assigned, so the order of the statements is the
 * order of the output. The table rows never enter the object: the head is serialized first, its
 * closing brace is cut off, and the rows are written after it.
 */
#include "response/output/json_output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "acoustics/units.h"
#include "engine/columns.h"
#include "response/common/quoting.h"
#include "response/output/eq_json.h"
#include "response/output/fixed_text.h"
#include "response/output/json_numbers.h"
#include "response/output/table.h"
#include "response/output/words.h"
#include "shell/byte_stream.h"
#include "shell/float_chars.h"

namespace ovantic {
namespace {

using json = nlohmann::ordered_json;

// Goes through conversation_figure, not conversation_fixed, so a value that prints as zero loses
// its sign and an extreme one keeps its exponent form: 32.456 with 2 decimals is printed "32.46"
// and read back as 32.46.
double conversation_number(float value, int decimals) {
  return number_of(conversation_figure(value, decimals));
}

// The form of the document, for scripts to tell: 1 mixed the units, 2 has one system.
constexpr int json_format = 2;

// Digits after the point of the frequencies in the figures, as the text shows them.
constexpr int figure_frequency_decimals = 2;

json curve_json(const curve_figures& c) {
  json out = json::object();
  const auto hz = [](double f) { return rounded(f, figure_frequency_decimals); };
  // Both branches are wrapped in json because the conditional operator needs one common type. A
  // figure that was not found keeps its key and becomes null, so a script can tell it from zero.
  out["minus_3db_hz"] = c.minus_3db_hz ? json(hz(*c.minus_3db_hz)) : json(nullptr);
  out["peak_db"] = c.peak_db ? json(rounded(*c.peak_db, level_decimals)) : json(nullptr);
  // peak_hz is a plain number with no empty state of its own, so peak_db decides whether it means
  // anything.
  out["peak_hz"] = c.peak_db ? json(hz(c.peak_hz)) : json(nullptr);
  if (c.dip) {
    out["dip"] = {{"first_minus_3db_hz", hz(c.dip->first_rise_hz)},
                  {"depth_db", rounded(c.dip->depth_db, level_decimals)},
                  {"at_hz", hz(c.dip->at_hz)},
                  {"from_hz", hz(c.dip->from_hz)},
                  {"to_hz", hz(c.dip->to_hz)}};
  } else {
    out["dip"] = nullptr;
  }
  return out;
}

// `decimals` applies to the value alone; the frequency keeps the two digits of the other figures.
// The library turns a braced list into an object when each element is a pair that starts with a
// string, so both pairs must keep that shape.
json at_json(const value_at& v, int decimals) {
  return {{"value", rounded(v.value, decimals)}, {"hz", rounded(v.hz, figure_frequency_decimals)}};
}

json optional_at(const std::optional<value_at>& v, int decimals) {
  return v ? at_json(*v, decimals) : json(nullptr);
}

json limits_json(const limit_figures& f) {
  json out = json::object();
  // Works on a copy because the figures are const and in SI. The value is converted before at_json
  // rounds it: 0.0051234 m becomes 5.1234 and then 5.123, whereas rounding the metres first would
  // leave 0.005.
  std::optional<value_at> excursion_mm = f.peak_excursion;
  if (excursion_mm) excursion_mm->value = from_si(excursion_mm->value, unit::millimetre);
  out["peak_excursion_mm"] = optional_at(excursion_mm, 3);
  out["xmax_power_w"] = optional_at(f.xmax_power_w, 1);
  out["peak_vent_speed_m_s"] = optional_at(f.peak_vent_speed, 2);
  out["vent_limit_power_w"] = optional_at(f.vent_limit_power_w, 1);
  out["lowest_max_spl_db"] = optional_at(f.lowest_max_spl_db, 2);
  // The limit's name has meaning only beside the level it belongs to, so the two are null
  // together.
  out["lowest_max_spl_limit"] =
      f.lowest_max_spl_db ? json(limit_name(f.lowest_max_limit)) : json(nullptr);
  json peaks = json::array();
  // With no peaks this stays an empty array, not null, so a reader can loop over it without a
  // check.
  for (const value_at& p : f.impedance_peaks) peaks.push_back(at_json(p, 2));
  out["impedance_peaks_ohm"] = peaks;
  out["impedance_minimum_ohm"] = optional_at(f.impedance_minimum, 2);
  out["impedance_minimum_between_peaks_ohm"] = optional_at(f.impedance_minimum_between, 2);
  return out;
}

// The most the design plays over its passband, as its line shows it.
json passband_json(const passband_figures& p) {
  return {{"f3_hz", rounded(p.f3, figure_frequency_decimals)},
          {"max_spl_db", rounded(p.output.spl_db, 2)},
          {"limit", std::string(output_limit_name(p.output.limit))},
          {"limit_hz", rounded(p.output.hz, figure_frequency_decimals)}};
}

// A length as the text shows one in millimetres, to a tenth.
double millimetres(double metres) {
  // Conversion comes before rounding, so the tenth is a tenth of a millimetre: 0.10236 m is 102.36
  // mm and is written as 102.4.
  return rounded(from_si(metres, unit::millimetre), 1);
}

json vent_json(const design_vent& v) {
  return {{"count", v.count},
          {"diameter_mm", millimetres(v.diameter)},
          {"length_mm", millimetres(v.length)},
          {"area_cm2", rounded(from_si(v.area, unit::square_centimetre), 2)},
          {"pipe_resonance_hz",
           v.has_length() ? json(rounded(v.pipe_resonance_hz, 1)) : json(nullptr)}};
}

json dimensions_json(const box_dimensions& d) {
  return {{"height_mm", millimetres(d.height)},
          {"width_mm", millimetres(d.width)},
          {"depth_mm", millimetres(d.depth)}};
}

// A board by its longer side, then its shorter.
json panel_json(const char* name, const panel& p) {
  // fmax and fmin make the result independent of which side the panel stores first: 300 by 450 and
  // 450 by 300 both give length 450 and width 300.
  return {{"name", name},
          {"count", p.count},
          {"length_mm", millimetres(std::fmax(p.length, p.width))},
          {"width_mm", millimetres(std::fmin(p.length, p.width))}};
}

json warnings_json(const std::vector<design_warning>& warnings, const response_request& request) {
  json out = json::array();
  for (const design_warning& w : warnings) out.push_back(warning_text(w, request));
  return out;
}

json build_json(const design_build& b, const response_request& request) {
  const auto litres = [](double m3) { return rounded(from_si(m3, unit::litre), 2); };
  json out = {{"net_l", litres(b.volume.net)},
              {"driver_l", litres(b.volume.driver)},
              {"vents_l", litres(b.volume.vents)},
              {"bracing_l", litres(b.volume.bracing)},
              {"gross_l", litres(b.volume.gross)},
              {"inside", dimensions_json(b.box.internal)},
              {"outside", dimensions_json(b.box.external)},
              {"wall_mm", millimetres(b.box.wall)}};
  out["panels"] =
      json::array({panel_json("front and back", b.box.front_back), panel_json("sides", b.box.sides),
                   panel_json("top and bottom", b.box.top_bottom)});
  if (b.fit) {
    // A depth is suggested only when the vents do not fit, and it is rounded up before
    // millimetres() sees it, while the largest diameter is rounded down. Rounding either to the
    // nearest could name a size just short of what is needed or just over what fits.
    out["vent_fit"] = {
        {"fits", b.fit->fits},
        {"depth_needed_mm", millimetres(b.fit->depth_needed)},
        {"suggested_depth_mm",
         b.fit->fits ? json(nullptr)
                     : json(millimetres(rounded_up(b.fit->depth_needed, unit::millimetre)))},
        {"largest_diameter_mm",
         b.fit->largest_diameter
             ? json(from_si(rounded_down(*b.fit->largest_diameter, unit::millimetre),
                            unit::millimetre))
             : json(nullptr)},
        {"fewer_vents", b.fit->fewer_vents ? json(*b.fit->fewer_vents) : json(nullptr)}};
  } else {
    out["vent_fit"] = nullptr;
  }
  out["warnings"] = warnings_json(b.warnings, request);
  return out;
}

// The conversation's figures of a design, with the digits of its report.
json formulas_json(const design& d, const study_driver& driver) {
  // The box kind decides which keys exist: a closed box returns early with its own set, and vas_l
  // and fs_hz appear for a vented one only. ripple_db is in both, with 3 decimals when closed and
  // 2 when vented.
  json formulas = json::object();
  const auto add = [&](const char* key, float value, int decimals) {
    formulas[key] = conversation_number(value, decimals);
  };
  // A volume of the conversation's in litres, as the metric text shows one.
  const auto add_litres = [&](const char* key, float cubic_feet) {
    // The 32-bit cubic feet are widened to double first, then taken through SI to litres: 1.5
    // cubic feet is about 42.4753 L and is written as 42.48.
    formulas[key] =
        rounded(from_si(to_si(static_cast<double>(cubic_feet), unit::cubic_foot), unit::litre), 2);
  };
  if (d.kind == box_kind::closed) {
    add_litres("vb_l", d.closed.vb);
    add("qtc", d.closed.qtc, 3);
    add("fc_hz", d.closed.fc, 2);
    add("f3_hz", d.closed.f3, 2);
    add("ripple_db", d.closed.ripple, 3);
    return formulas;
  }
  add_litres("vas_l", driver.conversation.vas);
  add("fs_hz", driver.conversation.fs, 2);
  add_litres("vb_l", d.vented.vb);
  add("f3_hz", d.vented.f3, 2);
  add("fb_hz", d.vented.fb, 2);
  add("max_ref_efficiency_percent", d.vented.max_eff, 2);
  add("app_ref_efficiency_percent", d.vented.app_eff, 2);
  add("ripple_db", d.vented.ripple, 2);
  return formulas;
}

json design_json(const design_result& r, const response_request& request) {
  const study_driver& driver = request.asked.driver;
  const unit_system system = request.shown.system;
  const design& d = r.d;
  json out = json::object();
  out["number"] = d.number;
  out["kind"] = d.kind == box_kind::closed ? "closed" : "vented";
  out["legend"] = legend_of(d, system);
  out["formulas"] = formulas_json(d, driver);
  out["tuned_fb_hz"] = d.tuned_fb ? json(conversation_number(*d.tuned_fb, 2)) : json(nullptr);
  out["curve"] = r.curve ? curve_json(*r.curve) : json(nullptr);
  out["vent"] = d.vent ? vent_json(*d.vent) : json(nullptr);
  out["limits"] = r.limits ? limits_json(*r.limits) : json(nullptr);
  out["passband"] = r.passband ? passband_json(*r.passband) : json(nullptr);
  out["vents_fail"] = r.vents_fail;
  out["vents_that_work"] = r.working_vents
                               ? json({{"count", r.working_vents->count},
                                       {"diameter_mm", millimetres(r.working_vents->diameter)},
                                       {"length_mm", millimetres(r.working_vents->length)}})
                               : json(nullptr);
  out["build"] = r.build ? build_json(*r.build, request) : json(nullptr);
  out["eq"] = eq_json(r, request);
  out["target"] = target_json(r);
  // Copied so that the range's warnings can follow the design's own in one list. Those of the
  // build are not merged here; they stay inside "build".
  std::vector<design_warning> warnings = d.warnings;
  warnings.insert(warnings.end(), r.range_warnings.begin(), r.range_warnings.end());
  out["warnings"] = warnings_json(warnings, request);
  return out;
}

// A 32-bit quantity as the shortest decimal that reads back as it: what was typed.
double held(float value) {
  // Without a format or precision the conversion gives the shortest digits that identify the
  // float. Widening 0.38f directly would give 0.379999995..., while its text "0.38" reads back as
  // the double 0.38.
  char text[32];
  const char* end = float_to_chars(text, text + sizeof text, value).ptr;
  return number_of(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// A value in SI brought back to the unit it is shown in, without the last bits that the
// round trip through SI leaves (220.00000000000003 cm2 is 220).
double tidy(double value) {
  // Twelve significant digits are enough for an entered value and drop the noise, which sits
  // around the sixteenth. The longest such text, with sign, point and exponent, fits the 32
  // characters.
  char text[32];
  const auto end = float_to_chars(text, text + sizeof text, value, std::chars_format::general, 12);
  return number_of(std::string_view(text, static_cast<std::size_t>(end.ptr - text)));
}

json optional_number(const std::optional<double>& value, unit shown = unit::none) {
  return value ? json(tidy(from_si(*value, shown))) : json(nullptr);
}

json driver_json(const response_request& r, const study_results& results) {
  const study_driver& x = r.asked.driver;
  json out = {
      {"name", r.driver_name.empty() ? json(nullptr) : json(r.driver_name)},
      {"qts", held(x.conversation.qts)},
      // In litres to six figures: the conversation's 32-bit cubic feet of 42 L are
      // 42.0000013 L.
      {"vas_l",
       number_of(significant(
           from_si(to_si(static_cast<double>(x.conversation.vas), unit::cubic_foot), unit::litre),
           6))},
      {"fs_hz", held(x.conversation.fs)}};
  out["notes"] = r.notes;
  out["warnings"] = warnings_json(results.driver_warnings, r);
  // When limits were not asked for, the keys below are absent altogether. When they were, a null
  // marks a quantity that the driver data does not give.
  if (!r.limits_asked) return out;
  // The set the circuit takes, as the driver's line shows it.
  out["qes"] = x.qes ? json(rounded(*x.qes, 3)) : json(nullptr);
  out["qms"] = x.qms ? json(rounded(*x.qms, 3)) : json(nullptr);
  out["re_ohm"] = optional_number(x.re);
  out["sd_cm2"] = optional_number(x.sd, unit::square_centimetre);
  out["xmax_mm"] = optional_number(x.xmax, unit::millimetre);
  out["pe_w"] = optional_number(x.pe);
  out["le_mh"] = tidy(from_si(x.le, unit::millihenry));
  out["drive_v"] = r.asked.volts;
  return out;
}

}  // namespace

void write_json(const response_request& request, const study_results& results, byte_sink& out) {
  json head = json::object();
  // The document's form: 2 since every figure is in one system of units.
  head["format"] = json_format;
  head["program"] = "ovantic-response";
  head["version"] = OVANTIC_VERSION;
  head["driver"] = driver_json(request, results);
  json list = json::array();
  std::vector<const design*> with_response;
  for (const design_result& r : results.designs) {
    list.push_back(design_json(r, request));
    // Designs without a model are still listed under "designs" but get no columns. The pointers
    // refer into `results`, so the loop variable must remain a reference; a copy would leave them
    // dangling.
    if (r.d.model) with_response.push_back(&r.d);
  }
  head["designs"] = list;
  // The same list goes to write_table below, which keeps the column names and the cells of each
  // row in step.
  head["columns"] = table_columns(with_response);
  // The rows go out as the table writes them, without a copy of the whole table in memory.
  std::string text = head.dump(2);
  // An indented dump of a non-empty object ends with a newline and a brace. Removing those two
  // characters reopens the object, so "rows" can follow as its last member, indented by two like
  // the others. Changing the dump's indentation to compact would break this count.
  text.resize(text.size() - 2);  // "\n}"
  text += ",\n  \"rows\": [\n";
  out.write(text);
  write_table(results.range, with_response, table_style::json, out);
  // Closes the rows array and then the object reopened above, so it must come after the table has
  // been written.
  out.write("\n  ]\n}\n");
}

}  // namespace ovantic
