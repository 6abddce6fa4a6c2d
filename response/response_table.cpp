#include "response/response_table.h"

#include <charconv>
#include <cmath>

#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// The scan that the curve figures start from: 8 points per octave over 12 octaves either
// side of f0, far enough for any design whose figures are in the range of the tables. The
// highest point of a curve lies within a step of its highest sample, where the search
// refines it.
constexpr int scan_per_octave = 8;
constexpr int scan_octaves = 12;
constexpr int scan_points = 2 * scan_octaves * scan_per_octave + 1;

double scan_frequency(const high_pass& m, double step) {
  return m.f0 * std::exp2(step / scan_per_octave - scan_octaves);
}

double level_at(const high_pass& m, double step) {
  return level_db(m, scan_frequency(m, step));
}

// Output is handed on in blocks of about this size.
constexpr std::size_t block_size = 1 << 16;

}  // namespace

double half_power_db() {
  return 10.0 * std::log10(0.5);
}

double grid_frequency(std::int64_t k, int per_octave) {
  return 1000.0 * std::exp2(static_cast<double>(k) / per_octave);
}

grid_range grid_for(double from, double to, int per_octave) {
  grid_range r;
  r.per_octave = per_octave;
  // The logarithm lands within a step of the answer; the loops settle it on the grid's own
  // values, which are what the rows print.
  r.first = static_cast<std::int64_t>(std::floor(per_octave * std::log2(from / 1000.0)));
  for (int i = 0; i < 4 && grid_frequency(r.first, per_octave) > from; ++i) --r.first;
  for (int i = 0; i < 4 && grid_frequency(r.first + 1, per_octave) <= from; ++i) ++r.first;
  r.last = static_cast<std::int64_t>(std::ceil(per_octave * std::log2(to / 1000.0)));
  for (int i = 0; i < 4 && grid_frequency(r.last, per_octave) < to; ++i) ++r.last;
  for (int i = 0; i < 4 && grid_frequency(r.last - 1, per_octave) >= to; ++i) --r.last;
  return r;
}

curve_figures read_curve(const high_pass& m) {
  curve_figures figures;
  const double half = half_power_db();
  int best = 0;
  double best_level = -HUGE_VAL;
  for (int i = 0; i < scan_points; ++i) {
    const double level = level_at(m, i);
    if (!std::isfinite(level)) {
      figures.finite = false;
      return figures;
    }
    if (!figures.minus_3db_hz && level >= half && i > 0) {
      // Bisection in the scan's own steps between a point below half power and this one.
      double low = i - 1, high = i;
      for (int j = 0; j < 40; ++j) {  // to 2^-40 of a step
        const double mid = 0.5 * (low + high);
        (level_at(m, mid) >= half ? high : low) = mid;
      }
      figures.minus_3db_hz = scan_frequency(m, high);
    }
    if (level > best_level) {
      best_level = level;
      best = i;
    }
  }
  // A rise that prints as nothing is no rise: what is left of the response's approach to
  // 0 dB after rounding is a few units in the last place.
  constexpr double least_peak_db = 1e-9;
  if (best_level > least_peak_db) {
    // Golden-section search for the maximum between the neighbours of the best scan point.
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = best > 0 ? best - 1 : 0, b = best < scan_points - 1 ? best + 1 : best;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double level_c = level_at(m, c), level_d = level_at(m, d);
    for (int j = 0; j < 52; ++j) {  // to 0.618^52 of two steps
      if (level_c > level_d) {
        b = d;
        d = c;
        level_d = level_c;
        c = b - ratio * (b - a);
        level_c = level_at(m, c);
      } else {
        a = c;
        c = d;
        level_c = level_d;
        d = a + ratio * (b - a);
        level_d = level_at(m, d);
      }
    }
    const double step = 0.5 * (a + b);
    const double level = level_at(m, step);
    figures.peak_db = level > best_level ? level : best_level;
    figures.peak_hz = level > best_level ? scan_frequency(m, step) : scan_frequency(m, best);
  }
  return figures;
}

std::string curve_line(std::size_t number, const curve_figures& figures) {
  std::string line = "# design " + std::to_string(number) + " curve: ";
  if (figures.minus_3db_hz) {
    line += "-3 dB at ";
    append_fixed(line, *figures.minus_3db_hz, 2);
    line += " Hz, ";
  } else {
    line += "no -3 dB point, ";
  }
  if (figures.peak_db) {
    line += "peak ";
    append_fixed(line, *figures.peak_db, level_decimals);
    line += " dB at ";
    append_fixed(line, figures.peak_hz, 2);
    line += " Hz\n";
  } else {
    line += "no peak\n";
  }
  return line;
}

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

void append_fixed(std::string& out, double value, int decimals) {
  // The common case without the general conversion: below 2^40, the scaled value, its whole
  // part and its fraction are exact or correctly rounded, and rounding is monotonic, so a
  // fraction clearly off one half rounds as the exact value does. Near a half, and for
  // other values, the general conversion decides.
  static constexpr double scales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
  if (decimals >= 0 && decimals <= 4) {
    const double scaled = std::fabs(value) * scales[decimals];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (scaled < 1099511627776.0 && std::fabs(fraction - 0.5) > 0.001) {
      auto digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
      // A value that prints as zero has no sign.
      const bool negative = value < 0.0 && digits != 0;
      char text[32];
      char* p = text + sizeof text;
      for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
      }
      if (decimals > 0) *--p = '.';
      do {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
      } while (digits > 0);
      if (negative) *--p = '-';
      out.append(p, static_cast<std::size_t>(text + sizeof text - p));
      return;
    }
  }
  char text[400];  // the largest double in fixed notation with a few decimals
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    out += "nan";
    return;
  }
  const char* start = text;
  if (*start == '-') {
    bool zero = true;
    for (const char* p = start + 1; p < end; ++p) zero = zero && (*p == '0' || *p == '.');
    if (zero) ++start;
  }
  out.append(start, static_cast<std::size_t>(end - start));
}

void write_table(const grid_range& range, std::span<const high_pass> models, byte_sink& out) {
  std::string block = "frequency_hz";
  for (std::size_t i = 1; i <= models.size(); ++i) {
    const std::string n = std::to_string(i);
    for (const char* column : {",level_db_", ",phase_deg_", ",group_delay_ms_"}) {
      block += column;
      block += n;
    }
  }
  block += '\n';
  for (std::int64_t k = range.first; k <= range.last; ++k) {
    const double f = grid_frequency(k, range.per_octave);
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
    if (block.size() >= block_size) {
      out.write(block);
      block.clear();
    }
  }
  out.write(block);
}

}  // namespace ovantic
