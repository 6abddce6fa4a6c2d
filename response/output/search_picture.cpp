/*
 * Draws the search report as one SVG page with two panels. Three axes, worked out from the front
 * alone, serve both: the upper panel sets gross volume against F3 with the output as colour, and
 * the lower one sets output against F3 for designs close in volume to one of up to three picks.
 * SVG paints in document order, so grids are written before markers and frames after them. The
 * head opens the document and must be written first; search_svg closes it after both panels.
 */
#include "response/output/search_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "response/common/units.h"
#include "response/output/fixed_text.h"
#include "response/output/svg_writer.h"

namespace ovantic {
namespace {

// The layout, in pixels.
constexpr double width = 960;
// The right margin is the wider one because it holds the colour scale and the labels of the trade
// panel's series. That leaves 960 - 80 - 150 = 730 pixels for the plots.
constexpr double left = 80, right = 150;
constexpr double plot_width = width - left - right;
constexpr double front_top = 70, front_height = 420;
// The second panel starts at 70 + 420 + 90 = 580 and the page ends at 580 + 240 + 70 = 890. The
// gaps hold the tick labels, the axis titles and the second panel's heading.
constexpr double second_top = front_top + front_height + 90, second_height = 240;
constexpr double height = second_top + second_height + 70;

// A sequential scale that readers with any common colour blindness read in order, from dark
// blue through green to yellow.
constexpr std::array<std::array<double, 3>, 5> scale_stops = {{
    {68, 1, 84},
    {59, 82, 139},
    {33, 145, 140},
    {94, 201, 98},
    {253, 231, 37},
}};
// Three series apart, of the same palette as the response pictures'.
constexpr std::array<const char*, 3> series_colours = {"#0072b2", "#d55e00", "#009e73"};

// Maps 0 to 1 onto the five stops by linear interpolation in each channel. For t = 0.6 the scaled
// value is 2.4, so it lies 0.4 of the way from stop 2 to stop 3 and gives #39a77b.
std::string colour_at(double t) {
  t = std::clamp(t, 0.0, 1.0) * static_cast<double>(scale_stops.size() - 1);
  // The index stops at the last but one stop, so that i + 1 stays in range: t = 1 scales to 4, i
  // is held at 3 and f becomes 1, which gives the last stop exactly.
  const auto i = std::min(static_cast<std::size_t>(t), scale_stops.size() - 2);
  const double f = t - static_cast<double>(i);
  // Room for '#', six hex digits and the terminating zero; stops within 0 to 255 keep each channel
  // to two digits.
  char text[8];
  std::snprintf(
      text, sizeof text, "#%02x%02x%02x",
      static_cast<int>(std::lround(scale_stops[i][0] * (1 - f) + scale_stops[i + 1][0] * f)),
      static_cast<int>(std::lround(scale_stops[i][1] * (1 - f) + scale_stops[i + 1][1] * f)),
      static_cast<int>(std::lround(scale_stops[i][2] * (1 - f) + scale_stops[i + 1][2] * f)));
  return text;
}

// An axis from `low` to `high`, on a log scale or not; x grows right, y grows down unless
// `upwards`.
struct axis {
  // `low` and `high` must differ, as their distance is a divisor, and on a log scale both must be
  // positive. axis_over sees to the first by widening a range of no width.
  double low, high;
  bool log;
  // `origin` is the pixel of `low`, and a negative `length` makes the axis run the other way. On a
  // log axis from 10 to 1000, the value 100 falls halfway. Values beyond the ends are not clamped
  // and land outside the panel.
  double at(double value, double origin, double length) const {
    const double t =
        log ? std::log(value / low) / std::log(high / low) : (value - low) / (high - low);
    return origin + t * length;
  }
};

// The ends of an axis over `values` with a little room either side.
axis axis_over(const std::vector<double>& values, bool log) {
  double low = values.empty() ? 1.0 : values.front(), high = low;
  for (const double v : values) {
    // fmin and fmax pass over a NaN when the other argument is a number, so one such value does
    // not spoil the range.
    low = std::fmin(low, v);
    high = std::fmax(high, v);
  }
  // A single value, equal values or no values leave a range of no width, which is opened up here:
  // 30 becomes 20 to 45 on a log scale, and 40 becomes 39 to 41 on a linear one.
  if (!(high > low)) {
    low = log ? low / 1.5 : low - 1.0;
    high = log ? high * 1.5 : high + 1.0;
  }
  // The room is 4% of the span at each end. On a log scale that is a factor and not a sum, which
  // also keeps the low end above zero.
  if (log) return {low / std::pow(high / low, 0.04), high * std::pow(high / low, 0.04), true};
  const double pad = (high - low) * 0.04;
  return {low - pad, high + pad, false};
}

// Round ticks within an axis: 1, 2 and 5 of each decade on a log scale; a step of 1, 2 or 5
// of a power of ten giving about six on a linear one.
std::vector<double> ticks_of(const axis& a) {
  std::vector<double> ticks;
  if (a.log) {
    // Starts at the power of ten at or below the low end, so ticks inside a partial first decade
    // are found. An axis from 17 to 120 gets 20, 50 and 100.
    for (double decade = std::pow(10.0, std::floor(std::log10(a.low))); decade <= a.high;
         decade *= 10.0) {
      for (const double m : {1.0, 2.0, 5.0}) {
        if (decade * m >= a.low && decade * m <= a.high) ticks.push_back(decade * m);
      }
    }
    return ticks;
  }
  // From 28 to 52 the raw step is 4 and the power is 1. The loop raises the step to 2 and then to
  // 5, where it stops because 4 is no longer above it, so the ticks run 30, 35, 40, 45 and 50.
  const double raw = (a.high - a.low) / 6.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (const double m : {2.0, 5.0, 10.0}) {
    if (raw > step) step = power * m;
  }
  // Rounding the low end up to a multiple of the step puts the ticks on round values and not at
  // the padded end of the axis.
  for (double t = std::ceil(a.low / step) * step; t <= a.high; t += step) ticks.push_back(t);
  return ticks;
}

std::string tick_text(double value) {
  // One decimal is shown only below 10 and only for a value that is not whole: 2.5 stays "2.5",
  // while 5 and 20 print without decimals.
  return fixed_text(value, std::fabs(value) < 10.0 && value != std::round(value) ? 1 : 0);
}

void frame(svg_writer& w, double top, double h) {
  w.rect(left, top, plot_width, h, "class=\"frame\"");
}

// A design's marker: a square for a closed box, a circle for a vented one.
void marker(svg_writer& w, const searched_design& d, double x, double y, const std::string& fill,
            bool faded) {
  // Fading keeps a design visible in its place instead of dropping it. Both shapes are centred on
  // the point and close in size: a square 8 across and a circle 9 across.
  const std::string look = "fill=\"" + fill + "\" stroke=\"#333\" stroke-width=\"0.5\"" +
                           (faded ? " opacity=\"0.25\"" : "");
  if (d.kind == box_kind::closed) {
    w.rect(x - 4, y - 4, 8, 8, look);
  } else {
    w.circle("", x, y, 4.5, look);
  }
}

constexpr const char* style =
    "<style>\n"
    "text { font-family: sans-serif; font-size: 14px; fill: #222; }\n"
    ".title { font-size: 18px; font-weight: bold; }\n"
    ".small { font-size: 12px; }\n"
    ".frame { fill: none; stroke: #555; stroke-width: 1; }\n"
    ".grid { stroke: #e4e4e4; stroke-width: 1; }\n"
    ".shade { fill: #888; opacity: 0.18; }\n"
    "</style>\n";

// The axes of both panels: gross volume across and F3 up on the front, the maximum output in
// colour there and up on the trade panel.
struct picture_axes {
  // x() and y() place points in the upper panel only. The trade panel maps the same F3 and output
  // axes to its own rectangle.
  axis litres, f3, output;
  double x(double l) const { return litres.at(l, left, plot_width); }
  double y(double f) const { return f3.at(f, front_top, front_height); }
};

// An empty front still gives usable axes, since axis_over falls back to a range around 1. The
// picks and alignments play no part in the ranges.
picture_axes axes_of(const std::vector<searched_design>& front) {
  std::vector<double> litres, f3s, outputs;
  for (const searched_design& d : front) {
    litres.push_back(from_si(d.gross, unit::litre));
    f3s.push_back(d.f3);
    outputs.push_back(d.output.spl_db);
  }
  // Deeper (lower F3) higher up.
  return {axis_over(litres, true), axis_over(f3s, false), axis_over(outputs, false)};
}

void head(svg_writer& w, const search_request& request, std::size_t designs) {
  // The page width is written out as 960 in this text, so it must be changed together with
  // `width`; the height follows its constant.
  w.raw(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "version=\"1.1\" width=\"960\" height=\"" +
      fixed_text(height, 0) + "\" viewBox=\"0 0 960 " + fixed_text(height, 0) + "\">\n");
  w.raw(style);
  w.rect(0, 0, width, height, "fill=\"#ffffff\"");
  std::string title = "Which box: ";
  if (!request.driver_name.empty()) title += request.driver_name + ", ";
  title += std::to_string(designs) + " designs on the front, passband to " +
           fixed_text(request.asked.band_top, 0) + " Hz";
  w.text(left, 32, "start", title, "class=\"title\"");
}

// What lies outside the bounds, shaded away.
void shade_bounds(svg_writer& w, const search_bounds& b, const picture_axes& a) {
  if (b.max_gross) {
    // The clamp keeps the shade inside the panel: a volume bound beyond the right end gives a
    // shade of no width, and one below the left end covers the whole panel.
    const double edge =
        std::clamp(a.x(from_si(*b.max_gross, unit::litre)), left, left + plot_width);
    w.rect(edge, front_top, left + plot_width - edge, front_height, "class=\"shade\"");
  }
  if (b.f3_below) {
    // A higher F3 lies lower in the panel, so what fails this bound is the part from the edge down
    // to the bottom.
    const double edge = std::clamp(a.y(*b.f3_below), front_top, front_top + front_height);
    w.rect(left, edge, plot_width, front_top + front_height - edge, "class=\"shade\"");
  }
}

// The picks, numbered, and the alignments that fall within the panel, named.
void picks_and_alignments(svg_writer& w, const search_report& report, const picture_axes& a) {
  for (std::size_t i = 0; i < report.picks.size(); ++i) {
    const searched_design& d = report.picks[i].design;
    // The ring has a radius of 8, so it surrounds the design's own marker, which is already drawn,
    // without hiding it.
    const double cx = a.x(from_si(d.gross, unit::litre)), cy = a.y(d.f3);
    w.circle("fill=\"none\" stroke=\"#000\" stroke-width=\"1.5\"", cx, cy, 8, "");
    w.text(cx + 9, cy - 8, "start", std::to_string(i + 1), "class=\"small\"");
  }
  for (const alignment_place& place : report.alignments) {
    if (!place.design) continue;
    const double cx = a.x(from_si(place.design->gross, unit::litre)), cy = a.y(place.design->f3);
    // The axes cover the front and not the alignments, so an alignment can fall outside the panel.
    // It is left out then, as it would be drawn over labels or off the page.
    if (cx < left || cx > left + plot_width || cy < front_top || cy > front_top + front_height) {
      continue;
    }
    // The corners of a diamond, as a list of x and a list of y: top, right, bottom, left.
    w.polygon({cx, cx + 6, cx, cx - 6}, {cy - 6, cy, cy + 6, cy},
              "fill=\"none\" stroke=\"#cc79a7\" stroke-width=\"1.5\"");
    std::string name = place.named ? std::string(alignment_name(*place.named)) : "Qtc 0.707";
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    w.text(cx + 8, cy + 16, "start", name, "class=\"small\" fill=\"#a0457c\"");
  }
}

// The maximum output's colour scale beside the front, and the markers' shapes.
void colour_scale(svg_writer& w, const axis& z) {
  const double scale_left = left + plot_width + 40;
  for (int i = 0; i < 50; ++i) {
    // Fifty strips run from t = 1 at the top down to 0.02, so the loudest colour stands beside the
    // upper label. Each is 8.4 pixels high plus half a pixel of overlap, which hides seams between
    // them.
    const double t = 1.0 - i / 50.0;
    w.rect(scale_left, front_top + i * front_height / 50.0, 18, front_height / 50.0 + 0.5,
           "fill=\"" + colour_at(t) + "\"");
  }
  w.text(scale_left + 24, front_top + 12, "start", fixed_text(z.high, 1) + " dB",
         "class=\"small\"");
  w.text(scale_left + 24, front_top + front_height, "start", fixed_text(z.low, 1) + " dB",
         "class=\"small\"");
  w.text(scale_left - 4, front_top + front_height + 40, "start", "square: closed",
         "class=\"small\"");
  w.text(scale_left - 4, front_top + front_height + 56, "start", "circle: vented",
         "class=\"small\"");
}

// The front: gross volume across, F3 up, deeper higher, the output in colour.
void front_panel(svg_writer& w, const search_request& request, const search_report& report,
                 const picture_axes& a) {
  w.text(left, front_top - 10, "start",
         "Gross volume (L) against F3 (Hz), deeper higher; colour: maximum output (dB)");
  for (const double t : ticks_of(a.litres)) {
    w.line(a.x(t), front_top, a.x(t), front_top + front_height, "class=\"grid\"");
    w.text(a.x(t), front_top + front_height + 18, "middle", tick_text(t));
  }
  for (const double t : ticks_of(a.f3)) {
    w.line(left, a.y(t), left + plot_width, a.y(t), "class=\"grid\"");
    w.text(left - 8, a.y(t) + 5, "end", tick_text(t));
  }
  w.text(left + plot_width / 2, front_top + front_height + 40, "middle", "gross volume, L");
  const search_bounds& b = request.bounds;
  // The shades go over the grid but under the markers, so designs outside the bounds keep their
  // colours. The frame comes after all of these, so that nothing covers its edge.
  shade_bounds(w, b, a);
  for (const searched_design& d : report.result.front) {
    const bool out = b.output_above && d.output.spl_db < *b.output_above;
    // The output is scaled over the padded axis, the same ends that colour_scale labels, so a
    // marker's colour can be read off the scale. axis_over keeps the divisor above zero.
    marker(w, d, a.x(from_si(d.gross, unit::litre)), a.y(d.f3),
           colour_at((d.output.spl_db - a.output.low) / (a.output.high - a.output.low)), out);
  }
  picks_and_alignments(w, report, a);
  frame(w, front_top, front_height);
  colour_scale(w, a.output);
}

// The picks near whose volumes the trade panel shows the front: the smallest, the median
// and the largest, each once.
std::vector<const searched_design*> near_picks(const search_report& report) {
  std::vector<const searched_design*> near;
  if (report.picks.empty()) return near;
  const std::size_t n = report.picks.size();
  // Chosen by position, so the picks must be in order of volume for these to be the smallest,
  // median and largest. Five picks give places 0, 2 and 4; two give 0, 1 and 1, and the pointer
  // test drops the repeat. The pointers refer into `report`, which must outlive them.
  for (const std::size_t i : {std::size_t{0}, n / 2, n - 1}) {
    const searched_design* d = &report.picks[i].design;
    if (std::find(near.begin(), near.end(), d) == near.end()) near.push_back(d);
  }
  return near;
}

// Output against F3 near three picks' volumes.
void trade_panel(svg_writer& w, const search_report& report, const picture_axes& a) {
  const std::vector<searched_design>& front = report.result.front;
  w.text(left, second_top - 12, "start",
         "Maximum output (dB) against F3 (Hz), for the front within 5% of a pick's gross volume");
  const std::vector<const searched_design*> near = near_picks(report);
  const axis& fx = a.f3;
  const axis& z = a.output;
  const auto qx = [&](double f3) { return fx.at(f3, left, plot_width); };
  // Starts at the panel's bottom, 820, with a negative length, so that a louder design stands
  // higher.
  const auto qy = [&](double out) { return z.at(out, second_top + second_height, -second_height); };
  for (const double t : ticks_of(fx)) {
    w.line(qx(t), second_top, qx(t), second_top + second_height, "class=\"grid\"");
    w.text(qx(t), second_top + second_height + 18, "middle", tick_text(t));
  }
  for (const double t : ticks_of(z)) {
    w.line(left, qy(t), left + plot_width, qy(t), "class=\"grid\"");
    w.text(left - 8, qy(t) + 5, "end", tick_text(t));
  }
  w.text(left + plot_width / 2, second_top + second_height + 40, "middle", "F3, Hz");
  for (std::size_t k = 0; k < near.size(); ++k) {
    std::vector<const searched_design*> series;
    for (const searched_design& d : front) {
      // For a pick of 30 L this takes in designs from 28.5 to 31.5 L. When two picks are close in
      // volume, a design can appear in both series.
      if (std::fabs(d.gross - near[k]->gross) <= 0.05 * near[k]->gross) series.push_back(&d);
    }
    std::sort(series.begin(), series.end(),
              [](const searched_design* p, const searched_design* q) { return p->f3 < q->f3; });
    // The line through the trade itself: from the deepest up, each design louder than every
    // deeper one.
    std::vector<double> xs, ys;
    // Starts below any finite output, so the deepest design always begins the line. With 100, 99
    // and 103 dB at 30, 32 and 35 Hz, the line joins the first and the last; the middle one still
    // gets its marker.
    double loudest = -HUGE_VAL;
    for (const searched_design* d : series) {
      if (!(d->output.spl_db > loudest)) continue;
      loudest = d->output.spl_db;
      xs.push_back(qx(d->f3));
      ys.push_back(qy(d->output.spl_db));
    }
    // near_picks gives at most three entries, one for each colour; showing more picks would need
    // more colours, or at() would throw.
    const std::string colour = series_colours.at(k);
    if (xs.size() > 1) {
      w.polyline(xs, ys, "fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"");
    }
    for (const searched_design* d : series) {
      marker(w, *d, qx(d->f3), qy(d->output.spl_db), colour, false);
    }
    std::string label = "near ";
    label += fixed_text(from_si(near[k]->gross, unit::litre), 1);
    label += " L";
    w.text(left + plot_width + 12, second_top + 16 + 18.0 * static_cast<double>(k), "start", label,
           "class=\"small\" fill=\"" + colour + "\"");
  }
  frame(w, second_top, second_height);
}

}  // namespace

// The axes are computed once and handed to both panels, so the same F3 falls at the same
// horizontal scale range and output colour in either drawing of a design.
std::string search_svg(const search_request& request, const search_report& report) {
  const picture_axes a = axes_of(report.result.front);
  svg_writer w;
  head(w, request, report.result.front.size());
  front_panel(w, request, report, a);
  trade_panel(w, report, a);
  w.raw("</svg>\n");
  return w.text();
}

}  // namespace ovantic
