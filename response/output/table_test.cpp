#include "response/output/table.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace ovantic
