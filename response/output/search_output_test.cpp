#include "response/output/search_output.h"

#include <gtest/gtest.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/sample_woofer.h"
#include "response/output/search_picture.h"
#include "tests/test_files.h"

namespace ovantic {
namespace {

using testing::lines_of;

search_request woofer_request(int grid) {
  search_request r;
  search_study& s = r.asked;
  s.driver = sample_woofer();
  s.grid = grid;
  r.run_words = {"--driver", "my woofer.toml", "--wall", "18mm"};
  return r;
}

const std::vector<std::string> columns = {
    "kind",       "vents", "vent_d_mm", "vb_l",        "gross_l", "fb_hz",    "f3_hz",
    "max_spl_db", "limit", "limit_hz",  "vent_len_mm", "pipe_hz", "depth_mm", "peak_db"};

// The CSV and the JSON hold the same front, row for row, the JSON's numbers those the CSV
// prints, a closed design's vent cells empty in one and null in the other.
TEST(search_output, gives_the_front_alike_in_csv_and_json) {
  const search_request request = woofer_request(6);
  const search_report report = report_for(request.asked, request.bounds);
  const std::vector<std::string> rows = lines_of(search_table(report.result.front));
  ASSERT_EQ(rows.size(), report.result.front.size() + 1);
  std::string header;
  for (const std::string& c : columns) header += (header.empty() ? "" : ",") + c;
  EXPECT_EQ(rows[0], header);

  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(search_json(request, report));
  std::vector<std::string> keys;
  for (const auto& item : doc.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"front", "picks", "alignments", "rules", "relaxed"}));
  ASSERT_EQ(doc["front"].size(), report.result.front.size());
  bool closed_seen = false;
  for (std::size_t i = 0; i < report.result.front.size(); ++i) {
    const auto& row = doc["front"][i];
    std::vector<std::string> cells;
    const std::string& line = rows[i + 1];
    for (std::size_t at = 0;; at = line.find(',', at) + 1) {
      cells.push_back(line.substr(at, line.find(',', at) - at));
      if (line.find(',', at) == std::string::npos) break;
    }
    ASSERT_EQ(cells.size(), columns.size()) << line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const auto& value = row[columns[c]];
      if (cells[c].empty()) {
        EXPECT_TRUE(value.is_null()) << columns[c];
      } else if (value.is_string()) {
        EXPECT_EQ(value.get<std::string>(), cells[c]);
      } else {
        double printed = 0.0;
        std::from_chars(cells[c].data(), cells[c].data() + cells[c].size(), printed);
        EXPECT_EQ(value.get<double>(), printed) << columns[c];
      }
    }
    closed_seen = closed_seen || cells[0] == "closed";
    if (cells[0] == "closed") {
      EXPECT_TRUE(row["fb_hz"].is_null());
    }
  }
  EXPECT_TRUE(closed_seen);
  std::size_t removed = 0;
  for (const auto& rule : doc["rules"]) removed += rule["removed"].get<std::size_t>();
  EXPECT_LE(removed + report.result.front.size(), report.result.candidates);
  EXPECT_EQ(doc["relaxed"].size(), 4u);
  for (const auto& a : doc["alignments"]) EXPECT_EQ(a.begin().key(), "name");
}

// A pick's command line repeats the run's words, quoted where a shell needs it, and gives the
// conversation's own Vb and Fb, which read back as the same 32-bit figures.
TEST(search_output, writes_a_command_line_that_gives_the_same_design) {
  const search_request request = woofer_request(6);
  searched_design d;
  d.kind = box_kind::vented;
  d.conversation_vb = 1.2345678f;
  d.fb = 31.353468;
  d.vents = 2;
  d.vent_diameter = 0.063;
  EXPECT_EQ(design_command(request, d),
            "ovantic-response --driver 'my woofer.toml' --wall 18mm vented --vb 1.2345678ft3 --fb "
            "31.353468 --vent-diameter 63mm --vents 2");
  d.kind = box_kind::closed;
  search_request plain = request;
  plain.run_words = {"--qts", "0.38"};
  EXPECT_EQ(design_command(plain, d),
            "ovantic-response --qts 0.38 closed --vb 1.2345678ft3 --wall 18mm");
}

// The picture has a marker for each design of the front, a label for each pick, and a shade
// for each bound of the volume or the F3 given.
TEST(search_picture, marks_the_front_and_shades_what_the_bounds_leave_out) {
  search_request request = woofer_request(6);
  const search_report report = report_for(request.asked, request.bounds);
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
      ++n;
    }
    return n;
  };
  const std::string plain = search_svg(request, report);
  EXPECT_EQ(plain.rfind("<?xml", 0), 0u);
  EXPECT_TRUE(plain.ends_with("</svg>\n"));
  EXPECT_GE(count(plain, "stroke-width=\"0.5\""), report.result.front.size());
  EXPECT_EQ(count(plain, "class=\"shade\""), 0u);
  request.bounds.max_gross = 0.03;
  request.bounds.f3_below = 40.0;
  const search_report bounded = report_for(request.asked, request.bounds);
  EXPECT_EQ(count(search_svg(request, bounded), "class=\"shade\""), 2u);
}

}  // namespace
}  // namespace ovantic
