/*
 * Compares write_table's CSV and JSON text with exact expected strings, and checks which design
 * find_non_finite reports.
 */
#include "response/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// The columns are named by the designs' numbers, which need not follow each other (a design
// without a response has none).
TEST(table, writes_a_header_and_one_row_per_grid_point) {
  // At its own corner frequency a closed box has a level of 20 log10 of its Q and a phase of 90
  // degrees. So design 1 gives -3.010 dB at 1000 Hz, and design 3, with a Q of 1, gives 0.000 dB
  // at 2000 Hz.
  const table_design designs[] = {{1, closed_box_model(1000.0, std::sqrt(0.5)), std::nullopt},
                                  {3, closed_box_model(2000.0, 1.0), std::nullopt}};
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

TEST(table, finds_the_first_value_that_is_not_finite) {
  high_pass broken = closed_box_model(100.0, 0.7);
  // One infinite coefficient is enough to spoil the response, and only in the second design, so
  // the fault has to carry the number 2.
  broken.d[1] = std::numeric_limits<double>::infinity();
  const table_design designs[] = {{1, closed_box_model(100.0, 0.7), std::nullopt},
                                  {2, broken, std::nullopt}};
  const auto fault = find_non_finite(grid_for(10.0, 1000.0, 4), designs);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->number, 2u);
  // The first design alone has to pass over the same grid.
  const table_design good[] = {{1, closed_box_model(100.0, 0.7), std::nullopt}};
  EXPECT_FALSE(find_non_finite(grid_for(10.0, 1000.0, 4), good).has_value());
}

}  // namespace
}  // namespace ovantic
