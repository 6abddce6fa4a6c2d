/*
 * Draws the curves of a set of models as one SVG text: a level panel, a group delay panel below it
 * on the same logarithmic frequency axis, and a legend. response_svg first samples the models,
 * since the value ranges of both panels depend on the samples, and only then writes. An axis maps
 * values to vertical pixels, while svg_writer maps frequencies to horizontal ones and appends
 * elements to a single string. Later elements cover earlier ones, so the order of the calls is the
 * stacking order: grids, curves, marks. A curve's index picks its colour and dash wherever it
 * appears, which ties the legend to the panels.
 */
#include "response/response_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ovantic {
namespace {

// The layout, in pixels.
constexpr double width = 960;
constexpr double left = 76, right = 28;
// The vertical positions build on each other: the level panel covers 58 to 418, the delay panel
// 468 to 628, and the first legend row sits at 690. A changed height moves what lies below it.
constexpr double level_top = 58, level_height = 360;
constexpr double delay_top = level_top + level_height + 50, delay_height = 160;
constexpr double legend_top = delay_top + delay_height + 62;
constexpr double legend_row = 20;
constexpr double plot_width = width - left - right;
// Samples of each curve per horizontal pixel.
constexpr int samples_per_pixel = 2;

// Curves past the tenth start the list again and are dashed, so the index stays readable up to
// twenty curves.
constexpr std::array<const char*, 10> colours = {
    "#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
    "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22",
};

// One decimal suits pixel coordinates, the main use; labels pass their own count.
void number(std::string& out, double value, int decimals = 1) {
  append_fixed(out, value, decimals);
}

// For text between tags. Quotes pass unchanged, so the result does not suit an attribute value.
// Going character by character keeps the ampersands it inserts from being escaped again.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// A linear axis from `low` to `high` drawn over `top`..`top + height` pixels.
struct axis {
  // low must be below high, since y divides by their difference. Pixels grow downwards, so high
  // lies at top: on an axis from -45 to 3 over 58 to 418, the value -3 gives t = 0.875 and y =
  // 103.
  double low, high, top, height;
  double y(double value) const {
    const double t = (value - low) / (high - low);
    // Far outside the panel a point only needs to be outside the clip.
    return top + height * (1.0 - std::clamp(t, -0.1, 1.1));
  }
};

// A step of 1, 2 or 5 times a power of ten that divides `span` into about `parts`.
double nice_step(double span, double parts) {
  // span must be above zero for the logarithm. The step is rounded up, so span holds no more than
  // `parts` of them: 12 in 4 parts gives raw 3 and step 5; 37 gives raw 9.25, which passes 5 and
  // ends at 10.
  const double raw = span / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10.0 * power;
}

// "20", "500", "2k", "0.5": a tick value m * 10^e in Hz.
std::string frequency_label(int mantissa, int exponent) {
  std::string label;
  if (exponent >= 3) {
    number(label, mantissa * std::pow(10.0, exponent - 3), 0);
    label += "k";
  } else {
    // Below 1 Hz the exponent sets the decimals: 5 and -1 print as "0.5" with one decimal.
    number(label, mantissa * std::pow(10.0, exponent), exponent >= 0 ? 0 : -exponent);
  }
  return label;
}

// Collects the elements in call order and holds the frequency range as logarithms. Both ends must
// be above zero and must differ, or x has no meaning.
class svg_writer {
 public:
  svg_writer(double from, double to) : log_from_(std::log10(from)), log_to_(std::log10(to)) {}

  double x(double f) const {
    // Equal ratios take equal widths: from 10 to 1000 Hz, 100 Hz lies halfway, at 76 + 428 = 504.
    return left + plot_width * (std::log10(f) - log_from_) / (log_to_ - log_from_);
  }

  // Lets the caller append markup that has no method here, in sequence with what the methods
  // write.
  std::string& out() { return out_; }

  // `attributes` goes in as it stands, so it must be finished markup.
  void line(double x1, double y1, double x2, double y2, std::string_view attributes) {
    out_ += "<line x1=\"";
    number(out_, x1);
    out_ += "\" y1=\"";
    number(out_, y1);
    out_ += "\" x2=\"";
    number(out_, x2);
    out_ += "\" y2=\"";
    number(out_, y2);
    out_ += "\" ";
    out_ += attributes;
    out_ += "/>\n";
  }

  // Only `body` is escaped; `anchor` and `extra` are copied as markup.
  void text(double tx, double ty, std::string_view anchor, std::string_view body,
            std::string_view extra = "") {
    out_ += "<text x=\"";
    number(out_, tx);
    out_ += "\" y=\"";
    number(out_, ty);
    out_ += "\" text-anchor=\"";
    out_ += anchor;
    out_ += "\"";
    if (!extra.empty()) {
      out_ += ' ';
      out_ += extra;
    }
    out_ += '>';
    out_ += escaped(body);
    out_ += "</text>\n";
  }

  // Frequency grid lines at 1 to 9 times each power of ten, labels at 1, 2 and 5 times.
  void frequency_grid(const axis& panel, bool labels) {
    // Whole decades around the range: 20 to 20480 Hz gives exponents 1 to 5, and the test inside
    // drops the lines that fall outside.
    const int first = static_cast<int>(std::floor(log_from_));
    const int last = static_cast<int>(std::ceil(log_to_));
    for (int e = first; e <= last; ++e) {
      for (int m = 1; m <= 9; ++m) {
        const double f = m * std::pow(10.0, e);
        const double lf = std::log10(f);
        // The small tolerance keeps a line that lies exactly on an end of the range, where
        // rounding in the logarithm could put it just outside.
        if (lf < log_from_ - 1e-9 || lf > log_to_ + 1e-9) continue;
        const double px = x(f);
        line(px, panel.top, px, panel.top + panel.height,
             m == 1 ? "class=\"grid major\"" : "class=\"grid\"");
        if (labels && (m == 1 || m == 2 || m == 5)) {
          text(px, panel.top + panel.height + 17, "middle", frequency_label(m, e));
        }
      }
    }
  }

  // Horizontal grid lines every `step` units, labelled every `label_every` lines.
  void value_grid(const axis& panel, double step, int label_every, int decimals) {
    // Lines are counted as whole multiples of step, so rounding errors do not add up and zero is
    // hit exactly. From -45 to 3 in steps of 3, i runs from -15 to 1.
    const auto first = static_cast<long>(std::ceil(panel.low / step - 1e-9));
    const auto last = static_cast<long>(std::floor(panel.high / step + 1e-9));
    for (long i = first; i <= last; ++i) {
      const double value = static_cast<double>(i) * step;
      const double py = panel.y(value);
      line(left, py, left + plot_width, py, i == 0 ? "class=\"grid major\"" : "class=\"grid\"");
      // Counted from zero, not from the lowest line, so a line at zero keeps its label; with every
      // second line labelled, -42 and -36 have one and -45 has none.
      if (i % label_every == 0) {
        std::string label;
        number(label, value, decimals);
        text(left - 8, py + 4, "end", label);
      }
    }
  }

  // The panel's plotting area: a clip path for its curves, and its frame.
  void frame(const axis& panel, std::string_view id) {
    // Used twice, so that the clip path and the visible frame cover the same rectangle. It also
    // closes the rect element.
    const auto area = [&] {
      out_ += " x=\"";
      number(out_, left);
      out_ += "\" y=\"";
      number(out_, panel.top);
      out_ += "\" width=\"";
      number(out_, plot_width);
      out_ += "\" height=\"";
      number(out_, panel.height);
      out_ += "\"/>";
    };
    out_ += "<clipPath id=\"";
    out_ += id;
    out_ += "\"><rect";
    area();
    out_ += "</clipPath>\n<rect class=\"frame\"";
    area();
    out_ += "\n";
  }

  // xs and values must have equal length, and `clip` must be an id already given to frame for the
  // same panel.
  void curve(const std::vector<double>& xs, const std::vector<double>& values, const axis& panel,
             std::string_view kind, std::string_view clip, std::size_t index) {
    out_ += "<path class=\"";
    out_ += kind;
    out_ += "\" clip-path=\"url(#";
    out_ += clip;
    out_ += ")\" stroke=\"";
    out_ += colours[index % colours.size()];
    out_ += '"';
    if (index >= colours.size()) out_ += " stroke-dasharray=\"8 4\"";
    out_ += " d=\"";
    for (std::size_t i = 0; i < xs.size(); ++i) {
      out_ += i == 0 ? 'M' : 'L';
      number(out_, xs[i]);
      out_ += ',';
      // y limits far values to just beyond the panel, so the curve leaves through the edge and the
      // clip path hides the rest.
      number(out_, panel.y(values[i]));
    }
    out_ += "\"/>\n";
  }

 private:
  double log_from_, log_to_;
  std::string out_;
};

}  // namespace

std::string response_svg(std::string_view title, double from_hz, double to_hz,
                         std::span<const plot_curve> curves) {
  svg_writer w(from_hz, to_hz);

  // Sample every curve once; the panels' ranges follow from what they show.
  const auto samples = static_cast<std::size_t>(plot_width) * samples_per_pixel + 1;
  // With 856 pixels this is 1713 samples; the extra one lets the samples include both ends of the
  // range.
  std::vector<double> xs(samples), fs(samples);
  for (std::size_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(samples - 1);
    // Frequencies spaced by a constant ratio are evenly spaced on the logarithmic axis, so xs can
    // go linearly with t and still agree with x().
    fs[i] = from_hz * std::pow(to_hz / from_hz, t);
    xs[i] = left + plot_width * t;
  }
  std::vector<std::vector<double>> levels(curves.size()), delays(curves.size());
  // Starting from zero keeps 0 dB within the level range even if the curves stay below it.
  double top_level = 0.0, bottom_level = 0.0, top_delay = 0.0;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    levels[c].resize(samples);
    delays[c].resize(samples);
    for (std::size_t i = 0; i < samples; ++i) {
      const response_point p = evaluate(curves[c].model, fs[i]);
      levels[c][i] = p.level_db;
      delays[c][i] = p.group_delay_ms;
      top_level = std::max(top_level, p.level_db);
      bottom_level = std::min(bottom_level, p.level_db);
      top_delay = std::max(top_delay, p.group_delay_ms);
    }
  }
  // The level: a 3 dB grid from at least 3 dB above the highest point down to the lowest,
  // but never more than 48 dB below the top.
  const double level_high = 3.0 * std::ceil((top_level + 1.0) / 3.0);
  // The 1 dB added before rounding up is the least margin: a peak of 2 dB gives a top of 3, a peak
  // of 2.5 dB gives 6. With a top of 3, a lowest level of -60 is cut to -45. As the bottom is
  // never above 0, the axis spans at least 3 dB.
  const double level_low = std::max(3.0 * std::floor(bottom_level / 3.0), level_high - 48.0);
  const axis level{level_low, std::max(level_high, 3.0), level_top, level_height};
  // Without a positive delay 1 ms stands in, because nice_step takes a logarithm and the axis
  // needs a height.
  const double delay_step = nice_step(top_delay > 0.0 ? top_delay : 1.0, 4.0);
  // Rounded up to a whole step, so the highest grid line is the panel's top edge: 37 ms with step
  // 10 gives 40.
  const axis delay{0.0, delay_step * std::ceil((top_delay > 0.0 ? top_delay : 1.0) / delay_step),
                   delay_top, delay_height};
  const double height = legend_top + legend_row * static_cast<double>(curves.size()) + 12;

  std::string& out = w.out();
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
  number(out, width, 0);
  out += "\" height=\"";
  number(out, height, 0);
  out += "\" viewBox=\"0 0 ";
  number(out, width, 0);
  out += ' ';
  number(out, height, 0);
  out +=
      "\">\n<style>\n"
      "text { font-family: sans-serif; font-size: 13px; fill: #222; }\n"
      ".title { font-size: 17px; font-weight: bold; }\n"
      ".grid { stroke: #e2e2e2; stroke-width: 1; }\n"
      ".major { stroke: #b8b8b8; }\n"
      ".frame { fill: none; stroke: #555; stroke-width: 1; }\n"
      ".level, .delay { fill: none; stroke-width: 2; stroke-linejoin: round; }\n"
      ".half-power { stroke: #c03030; stroke-width: 1.2; stroke-dasharray: 6 4; }\n"
      ".mark { fill: #fff; stroke-width: 2; }\n"
      "</style>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  w.text(left, 26, "start", title, "class=\"title\"");

  w.frame(level, "level-clip");
  w.frequency_grid(level, true);
  // The full 48 dB makes 16 steps, too many to label each, so the labels go to every 6 dB.
  const long level_lines = std::lround((level.high - level.low) / 3.0);
  w.value_grid(level, 3.0, level_lines > 12 ? 2 : 1, 0);
  // Kept for the marks further down, which sit on this line.
  const double half_y = level.y(half_power_db());
  w.line(left, half_y, left + plot_width, half_y, "class=\"half-power\"");
  w.text(left + plot_width - 6, half_y - 6, "end", "-3 dB", "fill=\"#c03030\"");
  // Rotated about its own anchor point, so the centre in the transform must repeat the text's x
  // and y: 18 and 238 here.
  w.text(18, level_top + level_height / 2, "middle", "Level (dB)",
         "transform=\"rotate(-90 18 " +
             std::to_string(static_cast<int>(level_top + level_height / 2)) + ")\"");

  w.frame(delay, "delay-clip");
  w.frequency_grid(delay, true);
  // Steps of 1 ms or more are whole numbers and need no decimals.
  w.value_grid(delay, delay_step, 1, delay_step < 1.0 ? 1 : 0);
  w.text(18, delay_top + delay_height / 2, "middle", "Group delay (ms)",
         "transform=\"rotate(-90 18 " +
             std::to_string(static_cast<int>(delay_top + delay_height / 2)) + ")\"");
  w.text(left + plot_width / 2, delay_top + delay_height + 40, "middle", "Frequency (Hz)");

  for (std::size_t c = 0; c < curves.size(); ++c) {
    w.curve(xs, levels[c], level, "level", "level-clip", c);
    w.curve(xs, delays[c], delay, "delay", "delay-clip", c);
  }
  // The -3 dB marks go over every curve.
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const auto& f3 = curves[c].figures.minus_3db_hz;
    // The circles have no clip path, so one outside the frequency range would land beside the
    // panel.
    if (!f3 || *f3 < from_hz || *f3 > to_hz) continue;
    out += "<circle class=\"mark\" cx=\"";
    number(out, w.x(*f3));
    out += "\" cy=\"";
    number(out, half_y);
    out += "\" r=\"4.5\" stroke=\"";
    out += colours[c % colours.size()];
    out += "\"/>\n";
  }
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const double y = legend_top + legend_row * static_cast<double>(c);
    // Repeats the colour and dash rule of curve; the two must change together, or the legend no
    // longer matches.
    std::string attributes = "stroke=\"";
    attributes += colours[c % colours.size()];
    attributes += "\" stroke-width=\"3\"";
    if (c >= colours.size()) attributes += " stroke-dasharray=\"8 4\"";
    w.line(left, y - 4, left + 30, y - 4, attributes);
    std::string label = curves[c].legend;
    // There is no range test here, so the legend gives the -3 dB frequency even when its mark was
    // left out.
    if (const auto& f3 = curves[c].figures.minus_3db_hz) {
      label += " (-3 dB at ";
      append_fixed(label, *f3, 2);
      label += " Hz)";
    }
    w.text(left + 40, y, "start", label);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace ovantic
