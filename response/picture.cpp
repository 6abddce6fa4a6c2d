#include "response/picture.h"

#include <cmath>
#include <vector>

#include "response/curve_figures.h"
#include "response/plot.h"

namespace ovantic {

std::string picture_of(std::string_view title, double from_hz, double to_hz,
                       std::span<const picture_design> designs) {
  const std::vector<double> fs = plot_frequencies(from_hz, to_hz);
  plot_panel level{"Level (dB)", plot_scale::decibels, {}, {{half_power_db(), "-3 dB"}}, true};
  plot_panel delay{"Group delay (ms)", plot_scale::from_zero, {}, {}, false};
  std::vector<plot_design> legends;
  for (const picture_design& d : designs) {
    legends.push_back({d.legend, d.minus_3db_hz});
    std::vector<double> levels, delays;
    if (d.model) {
      levels.reserve(fs.size());
      delays.reserve(fs.size());
      for (const double f : fs) {
        const response_point p = evaluate(*d.model, f);
        levels.push_back(p.level_db);
        delays.push_back(p.group_delay_ms);
      }
    }
    level.values.push_back(std::move(levels));
    delay.values.push_back(std::move(delays));
  }
  const plot_panel panels[] = {std::move(level), std::move(delay)};
  return response_svg(title, from_hz, to_hz, legends, panels);
}

}  // namespace ovantic
