#include "response/output/json_output.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/results.h"
#include "response/output/words.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

using nlohmann::json;

// A closed design of 1 cu ft with figures chosen by hand, its curve, limits and build, and
// the study that asked for it.
struct fixture {
  response_request request;
  study_results results;
};

fixture closed_fixture() {
  fixture f;
  study& s = f.request.asked;
  s.driver.conversation = {{}, 0.35f, 3.0f, 25.0f};
  s.driver.qes = 0.4;
  s.driver.qms = 2.8;
  s.driver.re = 6.0;
  s.driver.sd = 0.022;      // 220 cm2
  s.driver.xmax = 0.00625;  // 6.25 mm
  s.driver.le = 0.0009;     // 0.9 mH
  s.groups.push_back({});
  f.request.limits_asked = true;
  f.request.driver_name = "Hand";

  design_result r;
  design& d = r.d;
  d.number = 1;
  d.closed = {1.0f, 0.7071f, 54.348f, 54.35f, 0.0f};
  d.vb = 1.0f;
  d.model = closed_box_model(54.348, 0.7071);
  r.curve = curve_figures{54.3512, std::nullopt, std::nullopt, 0.0, true};
  limit_figures l;
  l.peak_excursion = value_at{0.00123456, 20.004};  // m: 1.235 mm
  l.xmax_power_w = value_at{34.56, 20.004};
  l.lowest_max_spl_db = value_at{91.23456, 20.004};
  l.lowest_max_limit = limit_kind::excursion;
  l.impedance_peaks = {value_at{33.333, 54.9951}};
  r.limits = l;
  design_build b{};
  b.volume = {0.028316846592, 0.001, 0.0, 0.0, 0.029316846592};
  b.box.internal = {0.3811, 0.2397, 0.30204};
  b.box.wall = 0.018;
  b.box.sides = {0.4171, 0.30204, 2};  // its length is its longer side, whichever it is
  b.box.top_bottom = {0.2397, 0.30204, 2};
  b.fit = vent_fit{1.45321, false, 0.033274, std::nullopt};  // m: 1.31 in, rounded down
  r.build = b;
  f.results.designs.push_back(r);
  f.results.range = grid_for(20.0, 40.0, 1);
  return f;
}

json written(const fixture& f) {
  string_sink out;
  write_json(f.request, f.results, out);
  return json::parse(out.text);
}

// Every figure is the number the text shows, in the key's unit: millimetres from metres,
// litres from cubic metres, the diameter in inches rounded down, the suggested depth up.
TEST(write_json, holds_each_figure_in_its_keys_unit_at_the_texts_digits) {
  const json doc = written(closed_fixture());
  const json& d = doc["designs"][0];
  EXPECT_EQ(doc["format"], 2);
  EXPECT_EQ(doc["program"], "ovantic-response");
  EXPECT_EQ(doc["driver"]["vas_l"], 84.9505);  // 3 cu ft, to six figures
  EXPECT_EQ(doc["driver"]["name"], "Hand");
  EXPECT_EQ(doc["driver"]["sd_cm2"], 220.0);
  EXPECT_EQ(doc["driver"]["xmax_mm"], 6.25);
  EXPECT_EQ(doc["driver"]["le_mh"], 0.9);
  EXPECT_EQ(d["formulas"]["vb_l"], 28.32);  // 1 cu ft
  EXPECT_EQ(d["formulas"]["qtc"], 0.707);
  EXPECT_EQ(d["formulas"]["fc_hz"], 54.35);
  EXPECT_EQ(d["curve"]["minus_3db_hz"], 54.35);
  EXPECT_TRUE(d["curve"]["peak_db"].is_null());
  const json& limits = d["limits"];
  EXPECT_EQ(limits["peak_excursion_mm"]["value"], 1.235);
  EXPECT_EQ(limits["peak_excursion_mm"]["hz"], 20.0);
  EXPECT_EQ(limits["xmax_power_w"]["value"], 34.6);
  EXPECT_EQ(limits["lowest_max_spl_db"]["value"], 91.23);
  EXPECT_EQ(limits["lowest_max_spl_limit"], "excursion");
  EXPECT_EQ(limits["impedance_peaks_ohm"][0]["value"], 33.33);
  EXPECT_EQ(limits["impedance_peaks_ohm"][0]["hz"], 55.0);
  EXPECT_TRUE(limits["peak_vent_speed_m_s"].is_null());
  const json& build = d["build"];
  EXPECT_EQ(build["net_l"], 28.32);
  EXPECT_EQ(build["driver_l"], 1.0);
  EXPECT_EQ(build["gross_l"], 29.32);
  EXPECT_EQ(build["inside"]["depth_mm"], 302.0);
  EXPECT_EQ(build["wall_mm"], 18.0);
  EXPECT_EQ(build["vent_fit"]["depth_needed_mm"], 1453.2);     // 1453.21 mm, to the nearest
  EXPECT_EQ(build["vent_fit"]["suggested_depth_mm"], 1453.3);  // and up
  EXPECT_EQ(build["vent_fit"]["largest_diameter_mm"], 33.2);   // 33.274 mm, rounded down
  EXPECT_TRUE(build["vent_fit"]["fewer_vents"].is_null());
  EXPECT_EQ(build["panels"][1]["length_mm"], 417.1);
  EXPECT_EQ(build["panels"][2]["length_mm"], 302.0);
  EXPECT_EQ(build["panels"][2]["width_mm"], 239.7);
}

// The columns name every value of a row, and the rows hold the table's numbers.
TEST(write_json, gives_as_many_values_a_row_as_it_names_columns) {
  const json doc = written(closed_fixture());
  // From the point at or below 20 Hz to the one at or above 40 Hz, one an octave.
  ASSERT_EQ(doc["rows"].size(), 3u);
  const std::size_t columns = doc["columns"].size();
  EXPECT_EQ(columns, 4u);  // no circuit in the fixture's design: the response alone
  for (const json& row : doc["rows"]) EXPECT_EQ(row.size(), columns);
  EXPECT_EQ(doc["rows"][0][0], 15.625);
}

// What is not there is said so: a curve without a peak has no peak frequency either, and a
// run that asks for no limits has none of the driver's limit keys, not even as nulls.
TEST(write_json, gives_no_figure_for_what_is_not_there) {
  fixture f = closed_fixture();
  EXPECT_TRUE(written(f)["designs"][0]["curve"]["peak_hz"].is_null());
  f.results.designs[0].curve->peak_db = 1.249;
  f.results.designs[0].curve->peak_hz = 112.2391;
  EXPECT_EQ(written(f)["designs"][0]["curve"]["peak_hz"], 112.24);

  const auto keys = [](const json& object) {
    std::vector<std::string> out;
    for (const auto& item : object.items()) out.push_back(item.key());
    return out;
  };
  EXPECT_EQ(
      keys(written(f)["driver"]),
      (std::vector<std::string>{"drive_v", "fs_hz", "le_mh", "name", "notes", "pe_w", "qes", "qms",
                                "qts", "re_ohm", "sd_cm2", "vas_l", "warnings", "xmax_mm"}));
  f.request.limits_asked = false;
  study_driver plain;
  plain.conversation = f.request.asked.driver.conversation;
  f.request.asked.driver = plain;
  EXPECT_EQ(keys(written(f)["driver"]),
            (std::vector<std::string>{"fs_hz", "name", "notes", "qts", "vas_l", "warnings"}));
}

// Each design's warnings are in its own object, its vents' too: those of its figures (vents
// too narrow for the tuning) and those of the table's range (a pipe resonance in it); a
// design without any has an empty list.
TEST(write_json, puts_each_designs_warnings_in_its_own_object) {
  fixture f = closed_fixture();
  design_result vented;
  vented.d.kind = box_kind::vented;
  vented.d.number = 2;
  vented.d.vb = 1.5f;
  vented.d.fb = 32.89f;
  vented.d.ql = 7.0f;
  const design_warning narrow = warning::vents_too_narrow{0.5f, -0.07f};
  const design_warning resonance = warning::vents_resonate{1425.0};
  vented.d.warnings = {narrow};
  vented.range_warnings = {resonance};
  f.results.designs.push_back(vented);
  const json doc = written(f);
  ASSERT_EQ(doc["designs"].size(), 2u);
  EXPECT_EQ(doc["designs"][0]["warnings"], json::array());
  EXPECT_EQ(doc["designs"][1]["warnings"],
            json({warning_text(narrow, f.request), warning_text(resonance, f.request)}));
}

}  // namespace
}  // namespace ovantic
