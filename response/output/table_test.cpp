#include "response/output/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <variant>

#include "engine/results.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

design numbered(std::size_t number, const high_pass& model) {
  design d;
  d.number = number;
  d.model = model;
  return d;
}

// The columns are named by the designs' numbers, which need not follow each other (a design
// without a response has none).
TEST(table, writes_a_header_and_one_row_per_grid_point) {
  const design first = numbered(1, closed_box_model(1000.0, std::sqrt(0.5)));
  const design third = numbered(3, closed_box_model(2000.0, 1.0));
  const design* designs[] = {&first, &third};
  string_sink out;
  write_table(grid_for(1000.0, 2000.0, 1), designs, table_style::csv, out);
  EXPECT_EQ(out.text,
            "frequency_hz,level_db_1,phase_deg_1,group_delay_ms_1,level_db_3,phase_deg_3,"
            "group_delay_ms_3\n"
            "1000.000,-3.010,90.00,0.225,-11.139,146.31,0.122\n"
            "2000.000,-0.263,43.31,0.066,0.000,90.00,0.159\n");
  string_sink json;
  write_table(grid_for(1000.0, 2000.0, 1), designs, table_style::json, json);
  EXPECT_EQ(json.text,
            "[1000.000,-3.010,90.00,0.225,-11.139,146.31,0.122],\n"
            "[2000.000,-0.263,43.31,0.066,0.000,90.00,0.159]");
}

// A study of one closed design whose range runs from grid point 0 to grid point `last` at
// 1000 points an octave, its ends between grid points so that no rounding moves them.
study study_to_grid_point(std::int64_t last) {
  constexpr int per_octave = 1000;
  const auto between = [](std::int64_t k) {
    return std::sqrt(grid_frequency(k, per_octave) * grid_frequency(k + 1, per_octave));
  };
  study s;
  s.driver.conversation = {{}, 0.35f, 3.0f, 25.0f};
  study_group closed;
  closed.designs = {{design_by::qtc, 0.7071f}};
  s.groups = {closed};
  s.range = {between(0), between(last - 1), per_octave};
  return s;
}

// A table takes 100000 rows, every one written; a range of one row more is refused, with its
// count and the most.
TEST(table, takes_100000_rows_and_refuses_one_more) {
  const study_results r = work_out(study_to_grid_point(99999));
  ASSERT_EQ(r.range.rows(), 100000);
  const design* designs[] = {&r.designs[0].d};
  string_sink out;
  write_table(r.range, designs, table_style::csv, out);
  EXPECT_EQ(std::count(out.text.begin(), out.text.end(), '\n'), 1 + 100000);

  try {
    work_out(study_to_grid_point(100000));
    ADD_FAILURE() << "a table of 100001 rows was taken";
  } catch (const study_error& e) {
    ASSERT_TRUE(std::holds_alternative<failure::too_many_rows>(e.what));
    EXPECT_EQ(std::get<failure::too_many_rows>(e.what).rows, 100001);
    EXPECT_EQ(std::get<failure::too_many_rows>(e.what).most, 100000);
  }
}

}  // namespace
}  // namespace ovantic
