/*
 * Turns a range of grid points into rows of text: grid_frequency gives each row's frequency,
 * evaluate and limits_at the figures of each design, and append_row their digits. One list of
 * limit columns drives the header, the rows and the check in limits_finite, which keeps names and
 * values in step. write_table does not check its values, so find_non_finite and limits_finite have
 * to be asked before it.
 */
#include "response/table.h"

#include <cmath>
#include <string>

#include "response/fixed_text.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// Output is handed on in blocks of about this size.
constexpr std::size_t block_size = 1 << 16;

// One column of a design: its name's stem, whether the design has it, its value and digits.
struct limit_column {
  const char* stem;
  // Two columns may share a flag, as the max_spl_db_ and max_power_w_ columns do, and then appear
  // or stay away together.
  bool limit_columns::*present;
  double limit_values::*value;
  int decimals;
};
// The order here is the order of the columns, in the header and in the rows alike.
constexpr limit_column limit_column_list[] = {
    {"spl_db_", &limit_columns::spl, &limit_values::spl_db, limit_decimals},
    {"excursion_mm_", &limit_columns::excursion, &limit_values::excursion_mm, limit_decimals},
    {"port_speed_m_s_", &limit_columns::port, &limit_values::port_speed_m_s, limit_decimals},
    {"max_spl_db_", &limit_columns::max, &limit_values::max_spl_db, limit_decimals},
    {"max_power_w_", &limit_columns::max, &limit_values::max_power_w, limit_decimals},
    {"impedance_ohm_", &limit_columns::impedance, &limit_values::impedance_ohm, limit_decimals},
    {"impedance_phase_deg_", &limit_columns::impedance, &limit_values::impedance_phase_deg,
     phase_decimals},
};

void append_value(std::string& block, double value, int decimals) {
  block += ',';
  append_fixed(block, value, decimals);
}

}  // namespace

bool limits_finite(const limit_values& values, const limit_columns& columns) {
  for (const limit_column& c : limit_column_list) {
    // A value whose column is absent is passed over, so it may be infinite or NaN without failing
    // the check.
    if (columns.*c.present && !std::isfinite(values.*c.value)) return false;
  }
  return true;
}

namespace {

void append_row(std::string& block, double f, int decimals, std::span<const table_design> designs) {
  append_fixed(block, f, decimals);
  for (const table_design& d : designs) {
    const response_point p = evaluate(d.model, f);
    append_value(block, p.level_db, level_decimals);
    append_value(block, p.phase_deg, phase_decimals);
    append_value(block, p.group_delay_ms, delay_decimals);
    // table_columns makes the same test after the same three columns; the two must agree or the
    // header and the rows would differ in length.
    if (!d.limits) continue;
    const limit_values v = limits_at(*d.limits, f);
    for (const limit_column& c : limit_column_list) {
      if (d.limits->columns.*c.present) append_value(block, v.*c.value, c.decimals);
    }
  }
}

}  // namespace

int table_frequency_decimals(const grid_range& range) {
  const double step = grid_frequency(range.first + 1, range.per_octave) -
                      grid_frequency(range.first, range.per_octave);
  // Bounded, so that no row is longer than a few hundred digits whatever the range.
  const double needed = std::ceil(-std::log10(step));
  // A step of 0.00004 Hz needs ceil(4.40) = 5 digits; one of 0.02 Hz needs 2 and gets the usual 3.
  // A step of zero makes needed infinite, and fmin brings it down to 340 before the cast, which is
  // undefined for infinity.
  return needed > frequency_decimals ? static_cast<int>(std::fmin(needed, 340.0))
                                     : frequency_decimals;
}

std::vector<std::string> table_columns(std::span<const table_design> designs) {
  std::vector<std::string> columns = {"frequency_hz"};
  for (const table_design& d : designs) {
    const std::string n = std::to_string(d.number);
    for (const char* column : {"level_db_", "phase_deg_", "group_delay_ms_"}) {
      columns.push_back(column + n);
    }
    if (!d.limits) continue;
    for (const limit_column& c : limit_column_list) {
      if (d.limits->columns.*c.present) columns.push_back(c.stem + n);
    }
  }
  return columns;
}

std::optional<table_fault> find_non_finite(const grid_range& range,
                                           std::span<const table_design> designs) {
  // Goes row by row and then design by design, so the lowest frequency decides, and within a row
  // the design that comes first.
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    const double f = grid_frequency(k, range.per_octave);
    for (const table_design& d : designs) {
      if (!finite_at(d.model, f)) return table_fault{d.number, f};
    }
  }
  return std::nullopt;
}

void write_table(const grid_range& range, std::span<const table_design> designs, table_style style,
                 byte_sink& out) {
  const int decimals = table_frequency_decimals(range);
  std::string block;
  block.reserve(block_size + 4096);
  if (style == table_style::csv) {
    for (const std::string& column : table_columns(designs)) {
      block += block.empty() ? "" : ",";
      block += column;
    }
    block += '\n';
  }
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    // The separator goes before each row but the first, which leaves no comma or line end after
    // the last.
    if (style == table_style::json) block += k == range.first ? "[" : ",\n[";
    append_row(block, grid_frequency(k, range.per_octave), decimals, designs);
    block += style == table_style::json ? "]" : "\n";
    // Tested after a whole row, so a block may run past block_size by part of a row; the extra
    // 4096 bytes reserved leave room for that.
    if (block.size() >= block_size) {
      out.write(block);
      block.clear();
    }
  }
  out.write(block);
}

}  // namespace ovantic
