#include "response/json_output.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "response/fixed_text.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

using json = nlohmann::ordered_json;

// The number that `text` prints, so that the document holds what the text shows.
double number_of(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

double conversation_number(float value, int decimals) {
  return number_of(conversation_fixed(value, decimals));
}

double rounded(double value, int decimals) {
  return number_of(fixed_text(value, decimals));
}

json curve_json(const curve_figures& c) {
  json out = json::object();
  const auto hz = [](double f) { return rounded(f, figure_frequency_decimals); };
  out["minus_3db_hz"] = c.minus_3db_hz ? json(hz(*c.minus_3db_hz)) : json(nullptr);
  out["peak_db"] = c.peak_db ? json(rounded(*c.peak_db, level_decimals)) : json(nullptr);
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

json design_json(std::size_t number, const design_result& r) {
  const response_design& d = *r.design;
  json out = json::object();
  out["number"] = number;
  out["kind"] = d.kind == box_kind::closed ? "closed" : "vented";
  out["legend"] = d.legend;
  json formulas = json::object();
  for (const formula_figure& f : d.formulas) {
    formulas[f.key] = conversation_number(f.value, f.decimals);
  }
  out["formulas"] = formulas;
  out["tuned_fb_hz"] = d.tuned_fb ? json(conversation_number(*d.tuned_fb, 2)) : json(nullptr);
  out["curve"] = r.curve ? curve_json(*r.curve) : json(nullptr);
  out["warnings"] = d.warnings;
  return out;
}

// A 32-bit quantity as the shortest decimal that reads back as it: what was typed.
double held(float value) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  return number_of(std::string(text, static_cast<std::size_t>(end - text)));
}

json driver_json(const response_request& r) {
  return {
      {"qts", held(r.driver.qts)}, {"vas_cu_ft", held(r.driver.vas)}, {"fs_hz", held(r.driver.fs)}};
}

}  // namespace

void write_json(const response_request& request, std::span<const design_result> designs,
                const grid_range& range, std::span<const table_design> columns, byte_sink& out) {
  json head = json::object();
  head["program"] = "ovantic-response";
  head["version"] = OVANTIC_VERSION;
  head["driver"] = driver_json(request);
  json list = json::array();
  for (std::size_t i = 0; i < designs.size(); ++i) list.push_back(design_json(i + 1, designs[i]));
  head["designs"] = list;
  head["columns"] = table_columns(columns);
  // The rows go out as the table writes them, without a copy of the whole table in memory.
  std::string text = head.dump(2);
  text.resize(text.size() - 2);  // "\n}"
  text += ",\n  \"rows\": [\n";
  out.write(text);
  write_table(range, columns, table_style::json, out);
  out.write("\n  ]\n}\n");
}

}  // namespace ovantic
