#include "response/table.h"

#include <string>

#include "response/fixed_text.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// Output is handed on in blocks of about this size.
constexpr std::size_t block_size = 1 << 16;

std::string header(std::size_t designs) {
  std::string text = "frequency_hz";
  for (std::size_t i = 1; i <= designs; ++i) {
    const std::string n = std::to_string(i);
    for (const char* column : {",level_db_", ",phase_deg_", ",group_delay_ms_"}) {
      text += column;
      text += n;
    }
  }
  return text + '\n';
}

void append_row(std::string& block, double f, std::span<const high_pass> models) {
  append_fixed(block, f, frequency_decimals);
  for (const high_pass& m : models) {
    const response_point p = evaluate(m, f);
    block += ',';
    append_fixed(block, p.level_db, level_decimals);
    block += ',';
    append_fixed(block, p.phase_deg, phase_decimals);
    block += ',';
    append_fixed(block, p.group_delay_ms, delay_decimals);
  }
  block += '\n';
}

}  // namespace

std::optional<table_fault> find_non_finite(const grid_range& range,
                                           std::span<const high_pass> models) {
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    const double f = grid_frequency(k, range.per_octave);
    for (std::size_t i = 0; i < models.size(); ++i) {
      if (!finite_at(models[i], f)) return table_fault{i, f};
    }
  }
  return std::nullopt;
}

void write_table(const grid_range& range, std::span<const high_pass> models, byte_sink& out) {
  std::string block = header(models.size());
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    append_row(block, grid_frequency(k, range.per_octave), models);
    if (block.size() >= block_size) {
      out.write(block);
      block.clear();
    }
  }
  out.write(block);
}

}  // namespace ovantic
