#include "response/output/plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "response/common/quoting.h"
#include "response/output/fixed_text.h"
#include "response/output/svg_writer.h"

namespace ovantic {
namespace {

// The layout, in pixels.
constexpr double width = 960;
constexpr double left = 80, right = 36;
constexpr double plot_width = width - left - right;
constexpr double first_top = 58;
constexpr double level_height = 360, panel_height = 170;
constexpr double panel_gap = 52;  // below a panel: its frequency labels, then space
constexpr double legend_row = 22;
// Samples of each curve per horizontal pixel.
constexpr int samples_per_pixel = 2;

// A palette that readers with any common colour blindness tell apart (Okabe and Ito), and
// dash patterns that tell the designs apart in grey print; design i has colour i mod 7 and
// pattern i mod 8, so that no two of up to 56 designs look alike.
constexpr std::array<const char*, 7> colours = {
    "#0072b2", "#d55e00", "#009e73", "#cc79a7", "#e69f00", "#56b4e9", "#000000",
};
constexpr std::array<const char*, 8> dash_patterns = {
    "", "9 4", "2 3", "9 3 2 3", "14 4", "5 5", "14 3 2 3 2 3", "2 6",
};

constexpr const char* style =
    "<style>\n"
    "text { font-family: sans-serif; font-size: 15px; fill: #222; }\n"
    ".title { font-size: 19px; font-weight: bold; }\n"
    ".grid { stroke: #e4e4e4; stroke-width: 1; }\n"
    ".major { stroke: #bbbbbb; }\n"
    ".frame { fill: none; stroke: #555; stroke-width: 1; }\n"
    ".curve { fill: none; stroke-width: 2.4; stroke-linejoin: round; }\n"
    ".reference { stroke: #6e6e6e; stroke-width: 1.3; stroke-dasharray: 7 4; }\n"
    ".reference-label { fill: #555; font-size: 13px; }\n"
    ".mark { fill: #fff; stroke-width: 2; }\n"
    ".tick { stroke: #6e6e6e; stroke-width: 1; }\n"
    ".change { stroke-width: 1.2; stroke-dasharray: 3 3; }\n"
    ".change-label { font-size: 12px; }\n"
    ".through-eq { fill: none; stroke-width: 1.6; stroke-dasharray: 7 3; }\n"
    ".flat-without-eq { fill: none; stroke-width: 1.6; stroke-dasharray: 1.5 3; }\n"
    ".power-label { fill: #555; font-size: 12px; }\n"
    "</style>\n";

// The horizontal axis: frequency on a logarithmic scale over the plotting width.
struct frequency_axis {
  double log_from, log_to;
  double x(double f) const {
    return left + plot_width * (std::log10(f) - log_from) / (log_to - log_from);
  }
  double pixels_per_decade() const { return plot_width / (log_to - log_from); }
};

// A linear axis from `low` to `high` drawn over `top`..`top + height` pixels, with grid
// lines every `step`, labelled at the multiples of `label_every` steps; both ends lie on
// one.
struct axis {
  double low, high, top, height;
  double step;
  int label_every = 1;
  int decimals = 0;
  double y(double value) const {
    const double t = (value - low) / (high - low);
    // Far outside the panel a point only needs to be outside the clip.
    return top + height * (1.0 - std::clamp(t, -0.1, 1.1));
  }
};

// A step of 1, 2 or 5 times a power of ten that divides `span` into about `parts`.
double nice_step(double span, double parts) {
  const double raw = span / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10.0 * power;
}

int decimals_for(double step) {
  return step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

// The lowest and highest finite values of a panel; 0 and 0 when it has none.
std::pair<double, double> extremes(const plot_panel& panel) {
  double low = HUGE_VAL, high = -HUGE_VAL;
  for (const auto* curves : {&panel.values, &panel.through_eq, &panel.flat_without_eq}) {
    for (const auto& curve : *curves) {
      for (const double v : curve) {
        if (!std::isfinite(v)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
  }
  for (const plot_line& line : panel.lines) {
    low = std::min(low, line.value);
    high = std::max(high, line.value);
  }
  return low <= high ? std::pair{low, high} : std::pair{0.0, 0.0};
}

axis axis_for(const plot_panel& panel, double top, double height) {
  const auto [low, high] = extremes(panel);
  if (panel.scale == plot_scale::decibels) {
    // From at least 3 dB above the highest point down to the lowest, at most 48 dB deep.
    const double axis_high = std::max(3.0 * std::ceil((high + 1.0) / 3.0), 3.0);
    const double axis_low = std::max(3.0 * std::floor(low / 3.0), axis_high - 48.0);
    if (axis_high - axis_low <= 36.0) return {axis_low, axis_high, top, height, 3.0, 1, 0};
    // Where lines crowd, labels at every 6 dB, 0 dB among them, and both ends on one.
    return {
        6.0 * std::floor(axis_low / 6.0), 6.0 * std::ceil(axis_high / 6.0), top, height, 3.0, 2, 0};
  }
  const double bottom = panel.scale == plot_scale::from_zero ? std::min(low, 0.0) : low;
  const double span = high > bottom ? high - bottom : std::max(std::fabs(high), 1.0);
  const double step = nice_step(span, 4.0);
  const double axis_low = step * std::floor(bottom / step);
  double axis_high = step * std::ceil(high / step);
  if (!(axis_high > axis_low)) axis_high = axis_low + step;
  return {axis_low, axis_high, top, height, step, 1, decimals_for(step)};
}

// A frequency as a short label with an SI prefix, three significant digits at most: "20",
// "2.5k", "125m", "1M"; beyond the prefixes, a power of ten: "1e-18".
std::string frequency_label(double f) {
  static constexpr std::array<const char*, 9> prefixes = {"p", "n", "\u00b5", "m", "",
                                                          "k", "M", "G",      "T"};
  const int exponent = static_cast<int>(std::floor(std::log10(f) + 1e-9));
  const int group = static_cast<int>(std::floor(exponent / 3.0));
  if (group < -4 || group > 4) {
    std::string label =
        fixed_text(f / std::pow(10.0, exponent), 0) + "e" + std::to_string(exponent);
    return label;
  }
  const double scaled = f / std::pow(10.0, 3 * group);
  const int digits = std::max(0, 2 - (exponent - 3 * group));
  std::string label = fixed_text(scaled, digits);
  if (label.find('.') != std::string::npos) {
    while (label.back() == '0') label.pop_back();
    if (label.back() == '.') label.pop_back();
  }
  const int prefix = group + 4;
  return label + prefixes[static_cast<std::size_t>(prefix)];
}

// The ticks that get a label: 1, 2 and 5 times a power of ten where the decades are wide,
// the powers of ten where they are not, and every few where even those would crowd.
bool labelled(int mantissa, int exponent, double pixels_per_decade) {
  if (pixels_per_decade >= 160) return mantissa == 1 || mantissa == 2 || mantissa == 5;
  if (mantissa != 1) return false;
  const int every =
      pixels_per_decade >= 45 ? 1 : static_cast<int>(std::ceil(45 / pixels_per_decade));
  return exponent % every == 0;
}

// The grid's frequencies within the axis: 1 to 9 times each power of ten, or only the powers
// where the decades are too narrow for lines between them, which would merge.
std::vector<std::pair<int, int>> grid_ticks(const frequency_axis& fx) {
  std::vector<std::pair<int, int>> ticks;  // mantissa, exponent
  const bool fine = fx.pixels_per_decade() >= 40;
  const int first = static_cast<int>(std::floor(fx.log_from));
  const int last = static_cast<int>(std::ceil(fx.log_to));
  for (int e = first; e <= last; ++e) {
    for (int m = 1; m <= 9 && (m == 1 || fine); ++m) {
      const double lf = std::log10(m * std::pow(10.0, e));
      if (lf >= fx.log_from - 1e-9 && lf <= fx.log_to + 1e-9) ticks.emplace_back(m, e);
    }
  }
  return ticks;
}

// Frequency grid lines and the labels of round ticks, as many as fit. Where the range holds
// fewer than two of those, every grid line is labelled, and where it holds fewer than two
// lines, its ends are: the axis is always read off at least two labels.
void frequency_grid(svg_writer& w, const frequency_axis& fx, const axis& panel) {
  const double label_y = panel.top + panel.height + 18;
  const double ppd = fx.pixels_per_decade();
  const std::vector<std::pair<int, int>> ticks = grid_ticks(fx);
  std::vector<std::pair<int, int>> labels;
  for (const auto& [m, e] : ticks) {
    if (labelled(m, e, ppd)) labels.emplace_back(m, e);
  }
  if (labels.size() < 2) labels = ticks;
  for (const auto& [m, e] : ticks) {
    const double px = fx.x(m * std::pow(10.0, e));
    w.line(px, panel.top, px, panel.top + panel.height,
           m == 1 ? "class=\"grid major\"" : "class=\"grid\"");
  }
  if (labels.size() < 2) {
    w.text(left, label_y, "middle", frequency_label(std::pow(10.0, fx.log_from)));
    w.text(left + plot_width, label_y, "middle", frequency_label(std::pow(10.0, fx.log_to)));
    return;
  }
  for (const auto& [m, e] : labels) {
    const double f = m * std::pow(10.0, e);
    w.text(fx.x(f), label_y, "middle", frequency_label(f));
  }
}

// Horizontal grid lines every step, labelled at the multiples of `label_every` steps.
void value_grid(svg_writer& w, const axis& panel) {
  const auto first = static_cast<long>(std::ceil(panel.low / panel.step - 1e-9));
  const auto last = static_cast<long>(std::floor(panel.high / panel.step + 1e-9));
  for (long i = first; i <= last; ++i) {
    const double value = static_cast<double>(i) * panel.step;
    const double py = panel.y(value);
    w.line(left, py, left + plot_width, py, i == 0 ? "class=\"grid major\"" : "class=\"grid\"");
    if (i % panel.label_every == 0) {
      w.text(left - 8, py + 5, "end", fixed_text(value, panel.decimals));
    }
  }
}

// The labelled grid lines of a gain in dB read again as power factors, inside the frame at
// its right: "x4", "x0.25".
void power_labels(svg_writer& w, const axis& panel) {
  const auto first = static_cast<long>(std::ceil(panel.low / panel.step - 1e-9));
  const auto last = static_cast<long>(std::floor(panel.high / panel.step + 1e-9));
  for (long i = first; i <= last; ++i) {
    if (i % panel.label_every != 0) continue;
    const double db = static_cast<double>(i) * panel.step;
    // A whole power of ten far from 1 as such ("x1e-6"); any other factor to two figures.
    const double tenths = std::round(db / 10.0);
    const std::string factor = std::fabs(db / 10.0 - tenths) < 1e-9 && std::fabs(tenths) >= 3.0
                                   ? "1e" + fixed_text(tenths, 0)
                                   : significant(std::pow(10.0, db / 10.0), 2);
    w.text(left + plot_width - 4, panel.y(db) - 4, "end", "\u00d7" + factor,
           "class=\"power-label\"");
  }
}

// The panel's plotting area: a clip path for its curves, and its frame.
void frame(svg_writer& w, const axis& panel, const std::string& id) {
  w.raw("<clipPath id=\"" + id + "\">");
  w.rect(left, panel.top, plot_width, panel.height, "");
  w.raw("</clipPath>\n");
  w.rect(left, panel.top, plot_width, panel.height, "class=\"frame\"");
  w.raw("\n");
}

// The panel's name, written upwards beside its value axis.
void axis_title(svg_writer& w, const axis& panel, std::string_view title) {
  const double middle = panel.top + panel.height / 2;
  w.text(20, middle, "middle", title,
         "transform=\"rotate(-90 20 " + std::to_string(static_cast<int>(middle)) + ")\"");
}

std::string stroke_of(std::size_t design) {
  std::string attributes = std::string("stroke=\"") + colours[design % colours.size()] + '"';
  const std::string_view dashes = dash_patterns[design % dash_patterns.size()];
  if (!dashes.empty()) attributes += " stroke-dasharray=\"" + std::string(dashes) + '"';
  return attributes;
}

// A curve through the values that are finite, broken where one is not: the design's own
// stroke, or where `thin` names a class, that class in the design's colour.
void curve(svg_writer& w, const std::vector<double>& xs, const std::vector<double>& values,
           const axis& panel, const std::string& clip, std::size_t design,
           const char* thin = nullptr) {
  const std::string look =
      std::string("class=\"") + (thin == nullptr ? "curve" : thin) + "\" clip-path=\"url(#" + clip +
      ")\" " +
      (thin == nullptr ? stroke_of(design)
                       : std::string("stroke=\"") + colours[design % colours.size()] + '"');
  std::vector<double> px, py;
  const auto flush = [&] {
    if (px.size() > 1) w.polyline(px, py, look);
    px.clear();
    py.clear();
  };
  for (std::size_t i = 0; i < values.size() && i < xs.size(); ++i) {
    if (!std::isfinite(values[i])) {
      flush();
      continue;
    }
    px.push_back(xs[i]);
    py.push_back(panel.y(values[i]));
  }
  flush();
}

void reference_line(svg_writer& w, const axis& panel, const plot_line& line) {
  if (line.value < panel.low || line.value > panel.high) return;
  const double y = panel.y(line.value);
  w.line(left, y, left + plot_width, y, "class=\"reference\"");
  w.text(left + plot_width - 6, y - 6, "end", line.label, "class=\"reference-label\"");
}

// A -3 dB mark of design `design` at (x, y): each design's own shape (a circle, a square, a
// diamond, a triangle), `grown` pixels larger where it coincides with marks drawn before it,
// so that marks at one point nest and each stays seen.
void mark(svg_writer& w, double x, double y, std::size_t design, double grown) {
  const std::string stroke = std::string("stroke=\"") + colours[design % colours.size()] + '"';
  const double r = 4.5 + grown;
  switch (design % 4) {
    case 0:
      w.circle("class=\"mark\"", x, y, r, stroke);
      return;
    case 1:
      w.rect(x - r, y - r, 2 * r, 2 * r, "class=\"mark\" " + stroke);
      w.raw("\n");
      return;
    case 2:
      w.polygon({x, x + r * 1.3, x, x - r * 1.3}, {y - r * 1.3, y, y + r * 1.3, y},
                "class=\"mark\" " + stroke);
      return;
    default:
      w.polygon({x, x + r * 1.2, x - r * 1.2}, {y - r * 1.3, y + r * 0.9, y + r * 0.9},
                "class=\"mark\" " + stroke);
      return;
  }
}

// A mark on the -3 dB line at each design's -3 dB point in the range, over every curve. Marks
// that coincide, within a mark's width, are drawn larger one after another.
void half_power_marks(svg_writer& w, const frequency_axis& fx, double line_y, double from_hz,
                      double to_hz, std::span<const plot_design> designs) {
  constexpr double mark_width = 11;
  struct placed {
    double x, grown;
    std::size_t design;
  };
  std::vector<placed> marks;
  for (std::size_t d = 0; d < designs.size(); ++d) {
    const auto& f3 = designs[d].minus_3db_hz;
    if (!f3 || *f3 < from_hz || *f3 > to_hz) continue;
    const double x = fx.x(*f3);
    const auto near = std::count_if(marks.begin(), marks.end(), [&](const placed& other) {
      return std::fabs(other.x - x) < mark_width;
    });
    marks.push_back({x, 2.5 * static_cast<double>(near), d});
  }
  // The largest first, so that the smaller ones inside them stay seen.
  std::stable_sort(marks.begin(), marks.end(),
                   [](const placed& a, const placed& b) { return a.grown > b.grown; });
  for (const placed& m : marks) mark(w, m.x, line_y, m.design, m.grown);
}

// Where each design's curve changes what it is, a line across the panel in its colour and
// the name of what it is from there up, each name in the first row at the panel's top where
// it does not run into another.
void changes(svg_writer& w, const frequency_axis& fx, const axis& panel, const plot_panel& p) {
  constexpr double row_height = 14, character_width = 6.5;  // of the labels' 12px font
  std::vector<double> row_end;  // the right end of the last label in each row
  for (std::size_t d = 0; d < p.changes.size(); ++d) {
    const std::string fill = std::string("fill=\"") + colours[d % colours.size()] + '"';
    const std::string stroke = std::string("stroke=\"") + colours[d % colours.size()] + '"';
    for (const plot_change& c : p.changes[d]) {
      const double x = fx.x(c.hz);
      if (x > left + 0.5) {
        w.line(x, panel.top, x, panel.top + panel.height, "class=\"change\" " + stroke);
      }
      const double start = x + 4,
                   end = start + character_width * static_cast<double>(c.label.size());
      std::size_t row = 0;
      while (row < row_end.size() && start < row_end[row] + 6) ++row;
      if (row == row_end.size()) row_end.push_back(0);
      row_end[row] = end;
      w.text(start, panel.top + row_height * static_cast<double>(row + 1), "start", c.label,
             "class=\"change-label\" " + fill);
    }
  }
}

bool any_curve(const std::vector<std::vector<double>>& curves) {
  return std::any_of(curves.begin(), curves.end(), [](const auto& c) { return !c.empty(); });
}

// The rows that say what the thin curves are, where some panel has them.
std::vector<std::pair<const char*, const char*>> thin_rows(std::span<const plot_panel> panels) {
  bool eq = false, flat = false;
  for (const plot_panel& p : panels) {
    eq = eq || any_curve(p.through_eq);
    flat = flat || any_curve(p.flat_without_eq);
  }
  std::vector<std::pair<const char*, const char*>> rows;
  if (eq)
    rows.emplace_back(
        "through-eq",
        "thin dashed: through the design's EQ (at the loudest flat input on the maximum level)");
  if (flat)
    rows.emplace_back("flat-without-eq", "thin dotted: at the loudest flat input without the EQ");
  return rows;
}

// A sample of the design's stroke and its legend, one row a design.
void legend(svg_writer& w, double top, std::span<const plot_design> designs) {
  for (std::size_t d = 0; d < designs.size(); ++d) {
    const double y = top + legend_row * static_cast<double>(d);
    w.line(left, y - 5, left + 44, y - 5, stroke_of(d) + " stroke-width=\"3\"");
    std::string label = std::to_string(d + 1) + ": " + designs[d].legend;
    if (const auto& f3 = designs[d].minus_3db_hz) {
      label += " (-3 dB at " + fixed_text(*f3, 2) + " Hz)";
    }
    w.text(left + 54, y, "start", label);
  }
}

// The title in lines that fit the picture's width: broken after a comma where it would run
// past the edge.
std::vector<std::string_view> title_lines(std::string_view title) {
  constexpr std::size_t longest = 82;  // characters of the title's font across the picture
  std::vector<std::string_view> lines;
  while (title.size() > longest) {
    std::size_t cut = title.rfind(", ", longest);
    if (cut == std::string_view::npos) cut = title.rfind(' ', longest);
    if (cut == std::string_view::npos || cut == 0) break;
    lines.push_back(title.substr(0, cut + 1));
    title.remove_prefix(cut + (title[cut] == ',' ? 2 : 1));
  }
  lines.push_back(title);
  return lines;
}

constexpr double title_line = 24;

void write_head(svg_writer& w, double height, std::string_view title) {
  const std::string h = fixed_text(height, 0);
  w.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  w.raw("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"960\" height=\"" + h +
        "\" viewBox=\"0 0 960 " + h + "\">\n");
  w.raw(style);
  w.raw("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
  double y = 28;
  for (const std::string_view line : title_lines(title)) {
    w.text(left, y, "start", line, "class=\"title\"");
    y += title_line;
  }
}

void draw_panel(svg_writer& w, const frequency_axis& fx, const std::vector<double>& xs,
                const plot_panel& panel, const axis& a, std::size_t index) {
  const std::string clip = "panel-" + std::to_string(index + 1);
  frame(w, a, clip);
  frequency_grid(w, fx, a);
  value_grid(w, a);
  for (const plot_line& line : panel.lines) reference_line(w, a, line);
  axis_title(w, a, panel.title);
  for (std::size_t d = 0; d < panel.values.size(); ++d) curve(w, xs, panel.values[d], a, clip, d);
  for (std::size_t d = 0; d < panel.through_eq.size(); ++d) {
    curve(w, xs, panel.through_eq[d], a, clip, d, "through-eq");
  }
  for (std::size_t d = 0; d < panel.flat_without_eq.size(); ++d) {
    curve(w, xs, panel.flat_without_eq[d], a, clip, d, "flat-without-eq");
  }
  if (panel.power_axis) power_labels(w, a);
  changes(w, fx, a, panel);
}

}  // namespace

std::vector<double> plot_frequencies(double from_hz, double to_hz) {
  const auto count = static_cast<std::size_t>(plot_width) * samples_per_pixel + 1;
  std::vector<double> fs(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(count - 1);
    fs[i] = from_hz * std::pow(to_hz / from_hz, t);
  }
  return fs;
}

std::string response_svg(std::string_view title, double from_hz, double to_hz,
                         std::span<const plot_design> designs, std::span<const plot_panel> panels) {
  const frequency_axis fx{std::log10(from_hz), std::log10(to_hz)};
  const std::vector<double> fs = plot_frequencies(from_hz, to_hz);
  std::vector<double> xs(fs.size());
  for (std::size_t i = 0; i < fs.size(); ++i) xs[i] = fx.x(fs[i]);

  std::vector<axis> axes;
  double top = first_top + title_line * static_cast<double>(title_lines(title).size() - 1);
  for (std::size_t p = 0; p < panels.size(); ++p) {
    const double height = p == 0 ? level_height : panel_height;
    axes.push_back(axis_for(panels[p], top, height));
    top += height + panel_gap;
  }
  const double legend_top = top + 14;
  const auto thin = thin_rows(panels);
  const double height =
      legend_top + legend_row * static_cast<double>(designs.size() + thin.size()) + 6;

  svg_writer w;
  write_head(w, height, title);
  for (std::size_t p = 0; p < panels.size(); ++p) draw_panel(w, fx, xs, panels[p], axes[p], p);
  if (!panels.empty()) {
    const axis& last = axes.back();
    w.text(left + plot_width / 2, last.top + last.height + 40, "middle", "Frequency (Hz)");
  }
  for (std::size_t p = 0; p < panels.size(); ++p) {
    if (panels[p].half_power_marks && !panels[p].lines.empty()) {
      half_power_marks(w, fx, axes[p].y(panels[p].lines.front().value), from_hz, to_hz, designs);
    }
  }
  legend(w, legend_top, designs);
  for (std::size_t r = 0; r < thin.size(); ++r) {
    const double y = legend_top + legend_row * static_cast<double>(designs.size() + r);
    w.line(left, y - 5, left + 44, y - 5,
           std::string("class=\"") + thin.at(r).first + "\" stroke=\"#555\"");
    w.text(left + 54, y, "start", thin.at(r).second);
  }
  w.raw("</svg>\n");
  return std::move(w.text());
}

}  // namespace ovantic
