#include "response/plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "response/fixed_text.h"
#include "response/svg_writer.h"

namespace ovantic {
namespace {

// The layout, in pixels.
constexpr double width = 960;
constexpr double left = 76, right = 28;
constexpr double level_top = 58, level_height = 360;
constexpr double delay_top = level_top + level_height + 50, delay_height = 160;
constexpr double legend_top = delay_top + delay_height + 62;
constexpr double legend_row = 20;
constexpr double plot_width = width - left - right;
// Samples of each curve per horizontal pixel.
constexpr int samples_per_pixel = 2;

constexpr std::array<const char*, 10> colours = {
    "#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
    "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22",
};

constexpr const char* style =
    "<style>\n"
    "text { font-family: sans-serif; font-size: 13px; fill: #222; }\n"
    ".title { font-size: 17px; font-weight: bold; }\n"
    ".grid { stroke: #e2e2e2; stroke-width: 1; }\n"
    ".major { stroke: #b8b8b8; }\n"
    ".frame { fill: none; stroke: #555; stroke-width: 1; }\n"
    ".level, .delay { fill: none; stroke-width: 2; stroke-linejoin: round; }\n"
    ".half-power { stroke: #c03030; stroke-width: 1.2; stroke-dasharray: 6 4; }\n"
    ".mark { fill: #fff; stroke-width: 2; }\n"
    "</style>\n";

// The horizontal axis: frequency on a logarithmic scale over the plotting width.
struct frequency_axis {
  double log_from, log_to;
  double x(double f) const {
    return left + plot_width * (std::log10(f) - log_from) / (log_to - log_from);
  }
};

// A linear axis from `low` to `high` drawn over `top`..`top + height` pixels.
struct axis {
  double low, high, top, height;
  double y(double value) const {
    const double t = (value - low) / (high - low);
    // Far outside the panel a point only needs to be outside the clip.
    return top + height * (1.0 - std::clamp(t, -0.1, 1.1));
  }
};

// Every curve sampled once at the same frequencies, and the extremes that the panels'
// ranges follow from.
struct samples {
  std::vector<double> xs, fs;
  std::vector<std::vector<double>> levels, delays;
  double top_level = 0.0, bottom_level = 0.0, top_delay = 0.0;
};

samples sample(double from_hz, double to_hz, std::span<const plot_curve> curves) {
  const auto count = static_cast<std::size_t>(plot_width) * samples_per_pixel + 1;
  samples s;
  s.xs.resize(count);
  s.fs.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(count - 1);
    s.fs[i] = from_hz * std::pow(to_hz / from_hz, t);
    s.xs[i] = left + plot_width * t;
  }
  s.levels.resize(curves.size());
  s.delays.resize(curves.size());
  for (std::size_t c = 0; c < curves.size(); ++c) {
    s.levels[c].resize(count);
    s.delays[c].resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const response_point p = evaluate(curves[c].model, s.fs[i]);
      s.levels[c][i] = p.level_db;
      s.delays[c][i] = p.group_delay_ms;
      s.top_level = std::max(s.top_level, p.level_db);
      s.bottom_level = std::min(s.bottom_level, p.level_db);
      s.top_delay = std::max(s.top_delay, p.group_delay_ms);
    }
  }
  return s;
}

// A step of 1, 2 or 5 times a power of ten that divides `span` into about `parts`.
double nice_step(double span, double parts) {
  const double raw = span / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10.0 * power;
}

// The level: a 3 dB grid from at least 3 dB above the highest point down to the lowest,
// but never more than 48 dB below the top.
axis level_axis(const samples& s) {
  const double high = 3.0 * std::ceil((s.top_level + 1.0) / 3.0);
  const double low = std::max(3.0 * std::floor(s.bottom_level / 3.0), high - 48.0);
  return {low, std::max(high, 3.0), level_top, level_height};
}

// The group delay: from 0 to a whole number of `step`s above the highest delay.
axis delay_axis(const samples& s, double step) {
  const double top = s.top_delay > 0.0 ? s.top_delay : 1.0;
  return {0.0, step * std::ceil(top / step), delay_top, delay_height};
}

// "20", "500", "2k", "0.5": a tick value m * 10^e in Hz.
std::string frequency_label(int mantissa, int exponent) {
  std::string label;
  if (exponent >= 3) {
    append_fixed(label, mantissa * std::pow(10.0, exponent - 3), 0);
    label += "k";
  } else {
    append_fixed(label, mantissa * std::pow(10.0, exponent), exponent >= 0 ? 0 : -exponent);
  }
  return label;
}

void write_head(svg_writer& w, double height, std::string_view title) {
  w.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  w.raw("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
  w.number(width, 0);
  w.raw("\" height=\"");
  w.number(height, 0);
  w.raw("\" viewBox=\"0 0 ");
  w.number(width, 0);
  w.raw(" ");
  w.number(height, 0);
  w.raw("\">\n");
  w.raw(style);
  w.raw("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
  w.text(left, 26, "start", title, "class=\"title\"");
}

// The panel's plotting area: a clip path for its curves, and its frame.
void frame(svg_writer& w, const axis& panel, std::string_view id) {
  w.raw("<clipPath id=\"");
  w.raw(id);
  w.raw("\">");
  w.rect(left, panel.top, plot_width, panel.height, "");
  w.raw("</clipPath>\n");
  w.rect(left, panel.top, plot_width, panel.height, "class=\"frame\"");
  w.raw("\n");
}

// Frequency grid lines at 1 to 9 times each power of ten, labels at 1, 2 and 5 times.
void frequency_grid(svg_writer& w, const frequency_axis& fx, const axis& panel) {
  const int first = static_cast<int>(std::floor(fx.log_from));
  const int last = static_cast<int>(std::ceil(fx.log_to));
  for (int e = first; e <= last; ++e) {
    for (int m = 1; m <= 9; ++m) {
      const double f = m * std::pow(10.0, e);
      const double lf = std::log10(f);
      if (lf < fx.log_from - 1e-9 || lf > fx.log_to + 1e-9) continue;
      const double px = fx.x(f);
      w.line(px, panel.top, px, panel.top + panel.height,
             m == 1 ? "class=\"grid major\"" : "class=\"grid\"");
      if (m == 1 || m == 2 || m == 5) {
        w.text(px, panel.top + panel.height + 17, "middle", frequency_label(m, e));
      }
    }
  }
}

// Horizontal grid lines every `step` units, labelled every `label_every` lines.
void value_grid(svg_writer& w, const axis& panel, double step, int label_every, int decimals) {
  const auto first = static_cast<long>(std::ceil(panel.low / step - 1e-9));
  const auto last = static_cast<long>(std::floor(panel.high / step + 1e-9));
  for (long i = first; i <= last; ++i) {
    const double value = static_cast<double>(i) * step;
    const double py = panel.y(value);
    w.line(left, py, left + plot_width, py, i == 0 ? "class=\"grid major\"" : "class=\"grid\"");
    if (i % label_every == 0) {
      std::string label;
      append_fixed(label, value, decimals);
      w.text(left - 8, py + 4, "end", label);
    }
  }
}

// The panel's name, written upwards beside its value axis.
void axis_title(svg_writer& w, const axis& panel, std::string_view title) {
  const double middle = panel.top + panel.height / 2;
  w.text(18, middle, "middle", title,
         "transform=\"rotate(-90 18 " + std::to_string(static_cast<int>(middle)) + ")\"");
}

void level_panel(svg_writer& w, const frequency_axis& fx, const axis& level) {
  frame(w, level, "level-clip");
  frequency_grid(w, fx, level);
  const long level_lines = std::lround((level.high - level.low) / 3.0);
  value_grid(w, level, 3.0, level_lines > 12 ? 2 : 1, 0);
  const double half_y = level.y(half_power_db());
  w.line(left, half_y, left + plot_width, half_y, "class=\"half-power\"");
  w.text(left + plot_width - 6, half_y - 6, "end", "-3 dB", "fill=\"#c03030\"");
  axis_title(w, level, "Level (dB)");
}

void delay_panel(svg_writer& w, const frequency_axis& fx, const axis& delay, double step) {
  frame(w, delay, "delay-clip");
  frequency_grid(w, fx, delay);
  value_grid(w, delay, step, 1, step < 1.0 ? 1 : 0);
  axis_title(w, delay, "Group delay (ms)");
  w.text(left + plot_width / 2, delay.top + delay.height + 40, "middle", "Frequency (Hz)");
}

// The colour of design `index`, and its dash pattern once the colours have all been used.
std::string stroke_colour(std::size_t index) {
  return std::string("stroke=\"") + colours[index % colours.size()] + '"';
}
std::string_view dashes(std::size_t index) {
  return index >= colours.size() ? " stroke-dasharray=\"8 4\"" : "";
}

void curve(svg_writer& w, const std::vector<double>& xs, const std::vector<double>& values,
           const axis& panel, std::string_view kind, std::size_t index) {
  std::vector<double> ys(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) ys[i] = panel.y(values[i]);
  std::string attributes = "class=\"";
  attributes += kind;
  attributes += "\" clip-path=\"url(#";
  attributes += kind;
  attributes += "-clip)\" ";
  attributes += stroke_colour(index);
  attributes += dashes(index);
  w.polyline(xs, ys, attributes);
}

// A mark on the -3 dB line at each design's -3 dB point that lies in the range, over every
// curve.
void half_power_marks(svg_writer& w, const frequency_axis& fx, double half_y, double from_hz,
                      double to_hz, std::span<const plot_curve> curves) {
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const auto& f3 = curves[c].figures.minus_3db_hz;
    if (!f3 || *f3 < from_hz || *f3 > to_hz) continue;
    w.circle("class=\"mark\"", fx.x(*f3), half_y, 4.5, stroke_colour(c));
  }
}

// A line of the design's stroke and its figures, one row a design.
void legend(svg_writer& w, std::span<const plot_curve> curves) {
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const double y = legend_top + legend_row * static_cast<double>(c);
    w.line(left, y - 4, left + 30, y - 4,
           stroke_colour(c) + " stroke-width=\"3\"" + std::string(dashes(c)));
    std::string label = curves[c].legend;
    if (const auto& f3 = curves[c].figures.minus_3db_hz) {
      label += " (-3 dB at ";
      append_fixed(label, *f3, figure_frequency_decimals);
      label += " Hz)";
    }
    w.text(left + 40, y, "start", label);
  }
}

}  // namespace

std::string response_svg(std::string_view title, double from_hz, double to_hz,
                         std::span<const plot_curve> curves) {
  const frequency_axis fx{std::log10(from_hz), std::log10(to_hz)};
  const samples s = sample(from_hz, to_hz, curves);
  const axis level = level_axis(s);
  const double delay_step = nice_step(s.top_delay > 0.0 ? s.top_delay : 1.0, 4.0);
  const axis delay = delay_axis(s, delay_step);
  const double height = legend_top + legend_row * static_cast<double>(curves.size()) + 12;

  svg_writer w;
  write_head(w, height, title);
  level_panel(w, fx, level);
  delay_panel(w, fx, delay, delay_step);
  for (std::size_t c = 0; c < curves.size(); ++c) {
    curve(w, s.xs, s.levels[c], level, "level", c);
    curve(w, s.xs, s.delays[c], delay, "delay", c);
  }
  half_power_marks(w, fx, level.y(half_power_db()), from_hz, to_hz, curves);
  legend(w, curves);
  w.raw("</svg>\n");
  return std::move(w.text());
}

}  // namespace ovantic
