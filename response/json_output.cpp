/*
 * Builds the document in two parts: the head, with the driver, the designs and the columns, as an
 * ordered tree in memory, and the rows, which the table writer sends straight to the sink. Figures
 * are printed to a fixed number of decimals and parsed back before they enter the tree, so the
 * JSON holds the rounded figure and not the full double. Inside a design a figure that does not
 * exist becomes null and keeps its key. write_json joins the two parts by cutting the closing
 * brace off the dumped head and closing the object by hand after the rows.
 */
#include "response/json_output.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "response/fixed_text.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

using json = nlohmann::ordered_json;

// The number that `text` prints, so that the document holds what the text shows.
double number_of(std::string_view text) {
  // from_chars ignores the locale and leaves the value at 0 when the text does not start with a
  // number. Its result is not looked at, so callers must pass text that one of the number printers
  // made.
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

double conversation_number(float value, int decimals) {
  return number_of(conversation_fixed(value, decimals));
}

// Rounds by way of text: 3.14159 with 2 decimals becomes "3.14" and then the double nearest 3.14.
// Trailing zeros are not kept, so a printed 2.50 goes out as 2.5.
double rounded(double value, int decimals) {
  return number_of(fixed_text(value, decimals));
}

json curve_json(const curve_figures& c) {
  json out = json::object();
  const auto hz = [](double f) { return rounded(f, figure_frequency_decimals); };
  out["minus_3db_hz"] = c.minus_3db_hz ? json(hz(*c.minus_3db_hz)) : json(nullptr);
  out["peak_db"] = c.peak_db ? json(rounded(*c.peak_db, level_decimals)) : json(nullptr);
  // peak_hz is a plain number with no absent state of its own, so it counts only where peak_db has
  // a value.
  out["peak_hz"] = c.peak_db ? json(hz(c.peak_hz)) : json(nullptr);
  if (c.dip) {
    // The library turns a braced list into an object only when each element is a pair that starts
    // with a string; one element of another shape would make the whole list an array.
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

json at_json(const value_at& v, int decimals) {
  return {{"value", rounded(v.value, decimals)}, {"hz", rounded(v.hz, figure_frequency_decimals)}};
}

json optional_at(const std::optional<value_at>& v, int decimals) {
  return v ? at_json(*v, decimals) : json(nullptr);
}

const char* limit_kind_name(limit_kind kind) {
  // There is no default case, so a compiler's switch warning can point at a kind added later. The
  // return after the switch serves values outside those listed.
  switch (kind) {
    case limit_kind::thermal:
      return "thermal";
    case limit_kind::excursion:
      return "excursion";
    case limit_kind::vent:
      return "vent";
  }
  return "";
}

json limits_json(const limit_figures& f) {
  json out = json::object();
  // The decimals here are those limit_lines prints: 3 for mm, 1 for W, 2 for m/s, dB and ohms.
  // Change them in both places or the JSON and the text will disagree.
  out["peak_excursion_mm"] = optional_at(f.peak_excursion_mm, 3);
  out["xmax_power_w"] = optional_at(f.xmax_power_w, 1);
  out["peak_vent_speed_m_s"] = optional_at(f.peak_port_speed, 2);
  out["vent_limit_power_w"] = optional_at(f.port_limit_power_w, 1);
  out["lowest_max_spl_db"] = optional_at(f.lowest_max_spl_db, 2);
  // lowest_max_limit starts out as thermal even when no maximum level was worked out, so it is
  // named only together with the level.
  out["lowest_max_spl_limit"] =
      f.lowest_max_spl_db ? json(limit_kind_name(f.lowest_max_limit)) : json(nullptr);
  json peaks = json::array();
  for (const value_at& p : f.impedance_peaks) peaks.push_back(at_json(p, 2));
  out["impedance_peaks_ohm"] = peaks;
  out["impedance_minimum_ohm"] = optional_at(f.impedance_minimum, 2);
  return out;
}

json vent_json(const design_vent& v) {
  // Diameter and length go out as they are held, while the area is scaled from square metres:
  // 0.005 becomes 50 cm2. The pipe resonance is null unless the length is above zero.
  return {{"count", v.count},
          {"diameter_in", conversation_number(v.diameter, 2)},
          {"length_in", conversation_number(v.length, 2)},
          {"area_cm2", rounded(v.area * 1e4, 2)},
          {"pipe_resonance_hz",
           v.length > 0.0f ? json(rounded(v.pipe_resonance_hz, 1)) : json(nullptr)}};
}

json dimensions_json(const box_dimensions& d) {
  return {{"height_mm", rounded(d.height * 1e3, 1)},
          {"width_mm", rounded(d.width * 1e3, 1)},
          {"depth_mm", rounded(d.depth * 1e3, 1)}};
}

json panel_json(const char* name, const panel& p) {
  return {{"name", name},
          {"count", p.count},
          {"length_mm", rounded(p.length * 1e3, 1)},
          {"width_mm", rounded(p.width * 1e3, 1)}};
}

json build_json(const design_build& b) {
  // Volumes are held in cubic metres: 0.0283 becomes 28.3 litres.
  const auto litres = [](double m3) { return rounded(m3 * 1e3, 2); };
  json out = {{"net_l", litres(b.volume.net)},
              {"driver_l", litres(b.volume.driver)},
              {"vents_l", litres(b.volume.vents)},
              {"bracing_l", litres(b.volume.bracing)},
              {"gross_l", litres(b.volume.gross)},
              {"inside", dimensions_json(b.box.internal)},
              {"outside", dimensions_json(b.box.external)},
              {"wall_mm", rounded(b.box.wall * 1e3, 1)}};
  out["panels"] =
      json::array({panel_json("front and back", b.box.front_back), panel_json("sides", b.box.sides),
                   panel_json("top and bottom", b.box.top_bottom)});
  // A build without a vent check gives null for the whole object; with one, only the two
  // suggestions inside it can be null.
  if (b.fit) {
    out["vent_fit"] = {
        {"fits", b.fit->fits},
        {"depth_needed_mm", rounded(b.fit->depth_needed * 1e3, 1)},
        {"largest_diameter_in", b.fit->largest_diameter
                                    ? json(conversation_number(*b.fit->largest_diameter, 2))
                                    : json(nullptr)},
        {"fewer_vents", b.fit->fewer_vents ? json(*b.fit->fewer_vents) : json(nullptr)}};
  } else {
    out["vent_fit"] = nullptr;
  }
  out["warnings"] = b.warnings;
  return out;
}

json design_json(std::size_t number, const design_result& r) {
  // The design is reached through a pointer that is not tested, so each result must point at a
  // live design.
  const response_design& d = *r.design;
  json out = json::object();
  out["number"] = number;
  out["kind"] = d.kind == box_kind::closed ? "closed" : "vented";
  out["legend"] = d.legend;
  json formulas = json::object();
  for (const formula_figure& f : d.formulas) {
    // Assigning by key means that two figures with the same key would leave one member, holding
    // the later value.
    formulas[f.key] = conversation_number(f.value, f.decimals);
  }
  out["formulas"] = formulas;
  out["tuned_fb_hz"] = d.tuned_fb ? json(conversation_number(*d.tuned_fb, 2)) : json(nullptr);
  out["curve"] = r.curve ? curve_json(*r.curve) : json(nullptr);
  out["vent"] = d.vent ? vent_json(*d.vent) : json(nullptr);
  out["limits"] = r.limits ? limits_json(*r.limits) : json(nullptr);
  out["build"] = r.build ? build_json(*r.build) : json(nullptr);
  // Works on a copy because the design is const here. Its own warnings come first and the vent
  // warnings follow; the build's warnings stay in the build object.
  std::vector<std::string> warnings = d.warnings;
  warnings.insert(warnings.end(), r.vent_warnings.begin(), r.vent_warnings.end());
  out["warnings"] = warnings;
  return out;
}

// A 32-bit quantity as the shortest decimal that reads back as it: what was typed.
double held(float value) {
  // Widening the float directly would show its binary error: 0.35 would go out as
  // 0.3499999940395355. The shortest float text is "0.35", which then reads back as the double
  // nearest 0.35. to_chars writes no terminator, so the returned end sets the length.
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  return number_of(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// A value in SI brought back to the unit it is shown in, without the last bits that the
// round trip through SI leaves (220.00000000000003 cm2 is 220).
double tidy(double value) {
  // Twelve significant digits cut off the scaling noise, which sits near the sixteenth; a value
  // typed with more digits than that is rounded too.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 12);
  return number_of(std::string_view(text, static_cast<std::size_t>(end.ptr - text)));
}

// The scale leads from SI to the unit in the key: an area of 0.022 m2 with a scale of 1e4 gives
// 220.
json optional_number(const std::optional<double>& value, double scale = 1.0) {
  return value ? json(tidy(*value * scale)) : json(nullptr);
}

json driver_json(const response_request& r) {
  const driver_extras& x = r.extras;
  json out = {{"name", x.name.empty() ? json(nullptr) : json(x.name)},
              {"qts", held(r.driver.qts)},
              {"vas_cu_ft", held(r.driver.vas)},
              {"fs_hz", held(r.driver.fs)}};
  // Without the limits the remaining keys are absent altogether, not null; null below means that
  // the limits were asked for but this parameter is not known.
  if (!r.limits_asked) return out;
  out["qes"] = optional_number(x.qes);
  out["qms"] = optional_number(x.qms);
  out["re_ohm"] = optional_number(x.re);
  out["sd_cm2"] = optional_number(x.sd, 1e4);
  out["xmax_mm"] = optional_number(x.xmax, 1e3);
  out["pe_w"] = optional_number(x.pe);
  out["le_mh"] = tidy(x.le * 1e3);
  out["drive_v"] = r.volts;
  return out;
}

}  // namespace

void write_json(const response_request& request, const response_results& results, byte_sink& out) {
  const auto& designs = results.results;
  json head = json::object();
  head["program"] = "ovantic-response";
  head["version"] = OVANTIC_VERSION;
  head["driver"] = driver_json(request);
  json list = json::array();
  // Designs are numbered from 1 in the output, while the index starts at 0.
  for (std::size_t i = 0; i < designs.size(); ++i) list.push_back(design_json(i + 1, designs[i]));
  head["designs"] = list;
  head["columns"] = table_columns(results.columns);
  // The rows go out as the table writes them, without a copy of the whole table in memory.
  std::string text = head.dump(2);
  // The indented dump of an object with members ends in a newline and a brace. Removing those two
  // characters leaves the object open for "rows", so every other member must be in the head before
  // the dump.
  text.resize(text.size() - 2);  // "\n}"
  text += ",\n  \"rows\": [\n";
  out.write(text);
  // Only the brackets around the rows are written here; the rows and the commas between them are
  // left to the table writer.
  write_table(results.range, results.columns, table_style::json, out);
  out.write("\n  ]\n}\n");
}

}  // namespace ovantic
