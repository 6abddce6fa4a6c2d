#include "response/table.h"

#include <string>

#include "response/fixed_text.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// Output is handed on in blocks of about this size.
constexpr std::size_t block_size = 1 << 16;

void append_row(std::string& block, double f, std::span<const table_design> designs) {
  append_fixed(block, f, frequency_decimals);
  for (const table_design& d : designs) {
    const response_point p = evaluate(d.model, f);
    block += ',';
    append_fixed(block, p.level_db, level_decimals);
    block += ',';
    append_fixed(block, p.phase_deg, phase_decimals);
    block += ',';
    append_fixed(block, p.group_delay_ms, delay_decimals);
  }
}

}  // namespace

std::vector<std::string> table_columns(std::span<const table_design> designs) {
  std::vector<std::string> columns = {"frequency_hz"};
  for (const table_design& d : designs) {
    const std::string n = std::to_string(d.number);
    for (const char* column : {"level_db_", "phase_deg_", "group_delay_ms_"}) {
      columns.push_back(column + n);
    }
  }
  return columns;
}

std::optional<table_fault> find_non_finite(const grid_range& range,
                                           std::span<const table_design> designs) {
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
  std::string block;
  if (style == table_style::csv) {
    for (const std::string& column : table_columns(designs)) {
      block += block.empty() ? "" : ",";
      block += column;
    }
    block += '\n';
  }
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    if (style == table_style::json) block += k == range.first ? "[" : ",\n[";
    append_row(block, grid_frequency(k, range.per_octave), designs);
    block += style == table_style::json ? "]" : "\n";
    if (block.size() >= block_size) {
      out.write(block);
      block.clear();
    }
  }
  out.write(block);
}

}  // namespace ovantic
