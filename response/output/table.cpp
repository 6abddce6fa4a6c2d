#include "response/output/table.h"

#include <cmath>
#include <string>

#include "engine/evaluate.h"
#include "response/output/fixed_text.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// Output is handed on in blocks of about this size.
constexpr std::size_t block_size = 1 << 16;

// A design's columns as its rows write them: each one's scale to its unit and digits.
struct shown_column {
  column id;
  double scale;  // 1 / the unit's size: exact for the powers of ten of the metric units
  int decimals;
};
struct shown_design {
  const design* d;
  std::vector<shown_column> circuit;  // after the response's three columns
};

std::vector<shown_design> shown(std::span<const design* const> designs) {
  std::vector<shown_design> out;
  for (const design* d : designs) {
    shown_design s{d, {}};
    for (const column c : columns_of(*d)) {
      if (c == column::level || c == column::phase || c == column::group_delay) continue;
      s.circuit.push_back({c, 1.0 / column_unit(c), decimals_of(c)});
    }
    out.push_back(std::move(s));
  }
  return out;
}

void append_value(std::string& block, double value, int decimals) {
  block += ',';
  append_column_value(block, value, decimals);
}

// The frequency's digits after the point, or in exponent form its significant digits.
struct frequency_digits {
  int decimals;
  int significant;
};

void append_row(std::string& block, double f, frequency_digits digits,
                std::span<const shown_design> designs, table_style style) {
  append_fixed(block, f, digits.decimals, digits.significant);
  for (const shown_design& s : designs) {
    const design_point p = evaluate(*s.d, f);
    // The response's three columns come first, and in every design.
    append_value(block, p.response.level_db, level_decimals);
    append_value(block, p.response.phase_deg, phase_decimals);
    append_value(block, p.response.group_delay_ms, delay_decimals);
    for (const shown_column& c : s.circuit) {
      if (c.id != column::limit && c.id != column::target_ok) {
        append_value(block, value_of(p, c.id) * c.scale, c.decimals);
        continue;
      }
      // A word among the numbers: bare in CSV, a string in JSON.
      const char* quote = style == table_style::json ? "\"" : "";
      block += ',';
      block += quote;
      block +=
          c.id == column::limit ? limit_name(p.circuit.limit) : (p.eq.target_ok ? "yes" : "no");
      block += quote;
    }
  }
}

}  // namespace

int decimals_of(column c) {
  switch (c) {
    case column::frequency:
      return frequency_decimals;
    case column::level:
      return level_decimals;
    case column::phase:
    case column::impedance_phase:
    case column::phase_eq:
      return phase_decimals;
    case column::group_delay:
    case column::group_delay_eq:
      return delay_decimals;
    default:
      return limit_decimals;
  }
}

int table_frequency_decimals(const grid_range& range) {
  const double step = grid_frequency(range.first + 1, range.per_octave) -
                      grid_frequency(range.first, range.per_octave);
  // Bounded, so that no row is longer than a few hundred digits whatever the range.
  const double needed = std::ceil(-std::log10(step));
  return needed > frequency_decimals ? static_cast<int>(std::fmin(needed, 340.0))
                                     : frequency_decimals;
}

int table_frequency_digits(const grid_range& range) {
  // Rows a factor 2^(1/n) apart differ by that less one, relative to their size.
  const double step = std::pow(2.0, 1.0 / range.per_octave) - 1.0;
  return static_cast<int>(std::fmax(4.0, std::fmin(std::ceil(-std::log10(step)) + 1.0, 17.0)));
}

std::vector<std::string> table_columns(std::span<const design* const> designs) {
  std::vector<std::string> columns = {std::string(column_name(column::frequency))};
  for (const design* d : designs) {
    const std::string number = std::to_string(d->number);
    for (const column c : columns_of(*d)) {
      columns.push_back(std::string(column_name(c)) + '_' + number);
    }
  }
  return columns;
}

void write_table(const grid_range& range, std::span<const design* const> designs, table_style style,
                 byte_sink& out) {
  const frequency_digits digits = {table_frequency_decimals(range), table_frequency_digits(range)};
  const std::vector<shown_design> columns = shown(designs);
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
    if (style == table_style::json) block += k == range.first ? "[" : ",\n[";
    append_row(block, grid_frequency(k, range.per_octave), digits, columns, style);
    block += style == table_style::json ? "]" : "\n";
    if (block.size() >= block_size) {
      out.write(block);
      block.clear();
    }
  }
  out.write(block);
}

}  // namespace ovantic
