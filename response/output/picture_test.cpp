#include "response/output/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "acoustics/transfer.h"
#include "engine/curve_figures.h"
#include "engine/eq.h"
#include "engine/evaluate.h"
#include "response/common/response_error.h"

namespace ovantic {
namespace {

// One element of the document: its attributes, and the text inside it for a <text>.
struct element {
  std::map<std::string, std::string> attributes;
  std::string body;
  const std::string& operator[](const std::string& name) const {
    static const std::string none;
    const auto found = attributes.find(name);
    return found == attributes.end() ? none : found->second;
  }
  double number(const std::string& name) const { return std::stod((*this)[name]); }
};

// Every element named `name`, in document order, read as the writer writes them: each
// attribute name="value", a <text> with its body.
std::vector<element> elements(const std::string& svg, const std::string& name) {
  std::vector<element> found;
  const std::string open = "<" + name + " ";
  for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
    const std::size_t tag_end = svg.find('>', at);
    if (tag_end == std::string::npos) break;
    element e;
    std::size_t i = at + open.size();
    while (i < tag_end) {
      const std::size_t equals = svg.find("=\"", i);
      if (equals == std::string::npos || equals > tag_end) break;
      const std::size_t close = svg.find('"', equals + 2);
      std::string key = svg.substr(i, equals - i);
      key.erase(0, key.find_first_not_of(' '));
      e.attributes[key] = svg.substr(equals + 2, close - equals - 2);
      i = close + 1;
    }
    if (svg[tag_end - 1] != '/') {
      const std::size_t body_end = svg.find("</" + name + ">", tag_end);
      e.body = svg.substr(tag_end + 1, body_end - tag_end - 1);
    }
    found.push_back(std::move(e));
  }
  return found;
}

// A frequency label read back: "20", "2.5k", "125m", "1e-18".
double frequency_of_label(const std::string& label) {
  static const std::map<std::string, double> prefixes = {
      {"p", 1e-12}, {"n", 1e-9}, {"\u00b5", 1e-6}, {"m", 1e-3},
      {"k", 1e3},   {"M", 1e6},  {"G", 1e9},       {"T", 1e12}};
  for (const auto& [prefix, scale] : prefixes) {
    if (label.size() > prefix.size() && label.ends_with(prefix)) {
      return std::stod(label.substr(0, label.size() - prefix.size())) * scale;
    }
  }
  return std::stod(label);
}

// A panel read back from the document: its frame, and the mappings from pixels to values
// that its frequency axis and its labelled grid lines give.
struct panel_view {
  double left, top, width, height;
  double log_from, log_to;
  double y1, value1, y2, value2;  // two labelled grid lines, far apart
  double bottom() const { return top + height; }
  double frequency(double x) const {
    return std::pow(10.0, log_from + (x - left) / width * (log_to - log_from));
  }
  double x_of(double f) const {
    return left + (std::log10(f) - log_from) / (log_to - log_from) * width;
  }
  double y_of(double value) const { return y1 + (value - value1) * (y2 - y1) / (value2 - value1); }
};

// The panels of `svg`, which was drawn from `from_hz` to `to_hz`: each frame, its value
// labels (drawn 5 pixels below their grid lines, at the frame's left) and its frequency
// labels, each under the grid line of its frequency.
std::vector<panel_view> panels_of(const std::string& svg, double from_hz, double to_hz) {
  std::vector<panel_view> panels;
  const std::vector<element> texts = elements(svg, "text");
  for (const element& frame : elements(svg, "rect")) {
    if (frame["class"] != "frame") continue;
    panel_view p{frame.number("x"),
                 frame.number("y"),
                 frame.number("width"),
                 frame.number("height"),
                 std::log10(from_hz),
                 std::log10(to_hz),
                 0,
                 0,
                 0,
                 0};
    std::vector<std::pair<double, double>> labels;  // grid line y, value
    int frequency_labels = 0;
    for (const element& t : texts) {
      const double x = t.number("x"), y = t.number("y");
      if (t["text-anchor"] == "end" && x < p.left && y >= p.top && y <= p.bottom() + 6) {
        labels.emplace_back(y - 5, std::stod(t.body));
      }
      // A frequency label stands under its own grid line.
      if (t["text-anchor"] == "middle" && std::fabs(y - (p.bottom() + 18)) < 0.01) {
        EXPECT_NEAR(p.x_of(frequency_of_label(t.body)), x, 1.0) << t.body;
        ++frequency_labels;
      }
    }
    EXPECT_GE(frequency_labels, 2) << "the frequency axis is read off two labels at least";
    EXPECT_GE(labels.size(), 2u);
    if (labels.size() < 2) continue;
    std::tie(p.y1, p.value1) = labels.front();
    std::tie(p.y2, p.value2) = labels.back();
    // Every other label lies on the same scale.
    for (const auto& [y, value] : labels) EXPECT_NEAR(p.y_of(value), y, 0.2) << value;
    panels.push_back(p);
  }
  return panels;
}

// The points of a path's "Mx,yLx,y..." data.
std::vector<std::pair<double, double>> points_of(const std::string& d) {
  std::vector<std::pair<double, double>> points;
  const char* p = d.c_str();
  while (*p == 'M' || *p == 'L') {
    char* end = nullptr;
    const double x = std::strtod(p + 1, &end);
    if (*end != ',') break;
    const double y = std::strtod(end + 1, &end);
    points.emplace_back(x, y);
    p = end;
  }
  EXPECT_EQ(*p, '\0') << "a path's data ends after its last point";
  return points;
}

// A -3 dB mark read back, whatever its shape: its centre, colour and element.
struct mark_view {
  double x, y;
  std::string stroke, shape;
};

std::vector<mark_view> marks_of(const std::string& svg) {
  std::vector<mark_view> marks;
  for (const element& c : elements(svg, "circle")) {
    if (c["class"] == "mark")
      marks.push_back({c.number("cx"), c.number("cy"), c["stroke"], "circle"});
  }
  for (const element& r : elements(svg, "rect")) {
    if (r["class"] != "mark") continue;
    marks.push_back({r.number("x") + r.number("width") / 2, r.number("y") + r.number("height") / 2,
                     r["stroke"], "square"});
  }
  for (const element& p : elements(svg, "polygon")) {
    if (p["class"] != "mark") continue;
    // A diamond's corners lie either side of its centre; a triangle's first corner is its top,
    // above the centre by 1.3 r with its base 0.9 r below.
    std::vector<double> xs, ys;
    std::istringstream points(p["points"]);
    for (std::string corner; points >> corner;) {
      xs.push_back(std::stod(corner.substr(0, corner.find(','))));
      ys.push_back(std::stod(corner.substr(corner.find(',') + 1)));
    }
    const bool diamond = xs.size() == 4;
    const double y = diamond ? (ys[0] + ys[2]) / 2 : ys[0] + (ys[1] - ys[0]) * 1.3 / 2.2;
    marks.push_back({xs[0], y, p["stroke"], diamond ? "diamond" : "triangle"});
  }
  return marks;
}

// The curves of panel `number` (1: level, 2: group delay), one a design, in order.
std::vector<element> curves_of(const std::string& svg, int number) {
  std::vector<element> curves;
  for (const element& path : elements(svg, "path")) {
    if (path["clip-path"] == "url(#panel-" + std::to_string(number) + ")") curves.push_back(path);
  }
  return curves;
}

high_pass butterworth_closed_box(double fc) {
  return closed_box_model(fc, std::numbers::sqrt2 / 2.0);
}

// Designs with a response alone, and the picture's view of them.
struct drawn_designs {
  std::vector<design> designs;
  std::vector<picture_design> pictures;
  const high_pass& model(std::size_t i) const { return *designs[i].model; }
};

drawn_designs designs_of(const std::vector<high_pass>& models, const std::string& name) {
  drawn_designs out;
  for (const high_pass& m : models) {
    out.designs.emplace_back();
    out.designs.back().model = m;
  }
  for (std::size_t i = 0; i < models.size(); ++i) {
    out.pictures.push_back(
        {name + " " + std::to_string(i + 1), &out.designs[i], read_curve(models[i]).minus_3db_hz});
  }
  return out;
}

// Three designs unlike each other: a closed box whose -3 dB point is its Fc (the second-order
// Butterworth's), a closed box that peaks, and a vented box.
drawn_designs three_designs() {
  const small_signal driver{0.4, 0.0566, 30.0};
  return designs_of({butterworth_closed_box(40.0), closed_box_model(80.0, 1.0),
                     vented_box_model(driver, {0.0425, 32.89, 7.0})},
                    "design");
}

// The curve's pixels, mapped back through the panel's axes, are the model's values at their
// frequencies within a pixel; a point beyond the panel is drawn beyond it on the same side.
void expect_curve_on_model(const panel_view& panel, const element& path, const high_pass& model,
                           bool level, const std::string& what) {
  const auto points = points_of(path["d"]);
  ASSERT_GT(points.size(), 100u) << what;
  EXPECT_NEAR(points.front().first, panel.left, 0.1) << what;
  EXPECT_NEAR(points.back().first, panel.left + panel.width, 0.1) << what;
  int wrong = 0;
  for (const auto& [x, y] : points) {
    const response_point r = evaluate(model, panel.frequency(x));
    const double expected = panel.y_of(level ? r.level_db : r.group_delay_ms);
    const bool fits = expected < panel.top        ? y <= panel.top + 1.0
                      : expected > panel.bottom() ? y >= panel.bottom() - 1.0
                                                  : std::fabs(y - expected) <= 1.0;
    if (!fits && ++wrong <= 3) {
      ADD_FAILURE() << what << " at " << panel.frequency(x) << " Hz: y " << y << ", expected "
                    << expected;
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

TEST(picture_of, draws_each_designs_level_and_group_delay_where_its_model_puts_them) {
  const drawn_designs three = three_designs();
  const std::vector<picture_design>& designs = three.pictures;
  for (const auto& [from_hz, to_hz] : {std::pair{10.0, 1000.0}, {50.0, 500.0}, {3.0, 20000.0}}) {
    const std::string svg = picture_of("three designs", "2.83 V", from_hz, to_hz, designs, {});
    const std::vector<panel_view> panels = panels_of(svg, from_hz, to_hz);
    ASSERT_EQ(panels.size(), 2u);
    for (int p = 0; p < 2; ++p) {
      const std::vector<element> curves = curves_of(svg, p + 1);
      ASSERT_EQ(curves.size(), designs.size());
      for (std::size_t d = 0; d < designs.size(); ++d) {
        expect_curve_on_model(
            panels[static_cast<std::size_t>(p)], curves[d], three.model(d), p == 0,
            "panel " + std::to_string(p + 1) + ", design " + std::to_string(d + 1) + ", " +
                std::to_string(from_hz) + " to " + std::to_string(to_hz) + " Hz");
      }
    }
  }
}

// A -3 dB mark for each design whose -3 dB point lies in the range, and none for another: in
// the design's colour, on the -3 dB line or above it, where its curve crosses -3 dB.
TEST(picture_of, marks_the_minus_3_db_points_inside_the_range) {
  const drawn_designs three = three_designs();
  const std::vector<picture_design>& designs = three.pictures;
  // The Butterworth box's -3 dB point is its Fc.
  ASSERT_NEAR(*designs[0].minus_3db_hz, 40.0, 1e-6);
  for (const auto& [from_hz, to_hz] : {std::pair{10.0, 1000.0}, {50.0, 500.0}}) {
    const std::string svg = picture_of("three designs", "2.83 V", from_hz, to_hz, designs, {});
    const panel_view level = panels_of(svg, from_hz, to_hz).at(0);
    const std::vector<element> curves = curves_of(svg, 1);
    const std::vector<mark_view> marks = marks_of(svg);
    std::size_t in_range = 0;
    for (std::size_t d = 0; d < designs.size(); ++d) {
      const double f3 = *designs[d].minus_3db_hz;
      if (f3 < from_hz || f3 > to_hz) continue;
      ++in_range;
      const std::string colour = curves[d]["stroke"];
      const mark_view* mark = nullptr;
      for (const mark_view& m : marks) {
        if (m.stroke == colour) mark = &m;
      }
      ASSERT_NE(mark, nullptr) << "design " << d + 1 << " from " << from_hz;
      EXPECT_NEAR(mark->x, level.x_of(f3), 0.1) << "design " << d + 1;
      EXPECT_NEAR(level_db(three.model(d), level.frequency(mark->x)), half_power_db(), 0.05);
      EXPECT_NEAR(mark->y, level.y_of(half_power_db()), 0.1) << "design " << d + 1;
    }
    EXPECT_EQ(marks.size(), in_range) << "from " << from_hz;
  }
}

// Up to 16 designs, more than there are colours or dash patterns, each curve has a colour
// and dash pattern of its own, which its legend row shows.
TEST(picture_of, gives_every_design_up_to_16_a_stroke_of_its_own) {
  std::vector<high_pass> models;
  models.reserve(16);
  for (int i = 0; i < 16; ++i) models.push_back(closed_box_model(40.0 + 5.0 * i, 0.5 + 0.05 * i));
  const drawn_designs sixteen = designs_of(models, "closed");
  const std::vector<picture_design>& designs = sixteen.pictures;
  const std::string svg = picture_of("sixteen designs", "2.83 V", 10.0, 1000.0, designs, {});
  std::vector<std::pair<std::string, std::string>> legend_strokes;
  for (const element& line : elements(svg, "line")) {
    if (line["stroke-width"] == "3") {
      legend_strokes.emplace_back(line["stroke"], line["stroke-dasharray"]);
    }
  }
  ASSERT_EQ(legend_strokes.size(), designs.size());
  for (int p = 1; p <= 2; ++p) {
    const std::vector<element> curves = curves_of(svg, p);
    ASSERT_EQ(curves.size(), designs.size());
    std::set<std::pair<std::string, std::string>> strokes;
    for (std::size_t d = 0; d < curves.size(); ++d) {
      const std::pair stroke{curves[d]["stroke"], curves[d]["stroke-dasharray"]};
      EXPECT_FALSE(stroke.first.empty());
      EXPECT_EQ(stroke, legend_strokes[d]) << "design " << d + 1;
      strokes.insert(stroke);
    }
    EXPECT_EQ(strokes.size(), designs.size()) << "panel " << p;
  }
}

// A closed box of Fc 55 Hz and Qtc 0.707 with a woofer of Qes 0.35, Qms 4, Vas 80 L, Fs 25 Hz,
// Re 6 ohm and Sd 530 cm2, rated `pe` W with an Xmax of `xmax` m, at 2.83 V.
design closed_with_circuit(double pe, double xmax) {
  design d;
  d.number = 1;
  d.model = closed_box_model(55.0, 0.707);
  design_circuit c;
  c.driver = {0.35, 4.0, 0.080, 25.0, 6.0, 0.053, 0.0};
  c.closed = {55.0, 0.707};
  c.volts = 2.83;
  c.limits = {pe, xmax, 17.0};
  c.columns = {true, true, false, true, true};
  d.circuit = c;
  return d;
}

// The limit panels: the excursion in millimetres where the circuit puts the cone, with a
// line at Xmax; the SPL under the drive's title; the impedance in ohms.
TEST(picture_of, draws_the_limit_panels_where_the_circuit_puts_them) {
  const design d = closed_with_circuit(100.0, 0.005);
  const design_circuit& c = *d.circuit;
  const picture_design designs[] = {{"closed", &d, std::nullopt}};
  const panel_kind kinds[] = {panel_kind::spl, panel_kind::excursion, panel_kind::impedance};
  const std::string svg = picture_of("limits", "150 W (28.98 V)", 10.0, 1000.0, designs, kinds);
  const std::vector<panel_view> panels = panels_of(svg, 10.0, 1000.0);
  ASSERT_EQ(panels.size(), 3u);

  bool spl_title = false, xmax_label = false;
  for (const element& t : elements(svg, "text")) {
    spl_title = spl_title || t.body == "SPL at 150 W (28.98 V) (dB)";
    xmax_label = xmax_label || t.body == "Xmax 5.00 mm";
  }
  EXPECT_TRUE(spl_title);
  EXPECT_TRUE(xmax_label);
  bool xmax_line = false;
  for (const element& line : elements(svg, "line")) {
    if (line["class"] != "reference") continue;
    xmax_line = xmax_line || std::fabs(line.number("y1") - panels[1].y_of(5.0)) < 0.1;
  }
  EXPECT_TRUE(xmax_line) << "a line at 5 mm on the excursion panel";

  const auto on_circuit = [&](int panel, double (*value)(const circuit_values&)) {
    const std::vector<element> curves = curves_of(svg, panel + 1);
    ASSERT_EQ(curves.size(), 1u);
    const panel_view& view = panels[static_cast<std::size_t>(panel)];
    int wrong = 0;
    for (const auto& [x, y] : points_of(curves[0]["d"])) {
      const double expected = view.y_of(value(circuit_at(c, view.frequency(x))));
      if (expected < view.top || expected > view.bottom()) continue;
      if (std::fabs(y - expected) > 1.0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "panel " << panel + 1;
  };
  on_circuit(0, [](const circuit_values& v) { return v.spl_db; });
  on_circuit(1, [](const circuit_values& v) { return v.excursion * 1000.0; });
  on_circuit(2, [](const circuit_values& v) { return v.impedance_ohm; });
}

// A design with a chain gets the EQ panel with its gain and power factors, and its level and
// excursion through the chain as thin dashed curves beside its own; a design without one
// gets neither.
TEST(picture_of, draws_the_chain_and_what_it_does_beside_the_bare_curves) {
  design with = closed_with_circuit(100.0, 0.005);
  eq_stage boost;
  boost.kind = eq_kind::gain;
  boost.db = 6.0;
  with.eq = design_eq{resolve_chain({boost}, std::nullopt, std::nullopt, std::nullopt), {}};
  design without = closed_with_circuit(100.0, 0.005);
  without.number = 2;
  const picture_design designs[] = {{"with", &with, std::nullopt},
                                    {"without", &without, std::nullopt}};
  const panel_kind kinds[] = {panel_kind::level, panel_kind::eq, panel_kind::excursion};
  const std::string svg = picture_of("eq", "2.83 V", 10.0, 1000.0, designs, kinds);
  const std::vector<panel_view> panels = panels_of(svg, 10.0, 1000.0);
  ASSERT_EQ(panels.size(), 3u);
  const auto thin = [&](int panel) {
    std::vector<element> out;
    for (const element& c : curves_of(svg, panel)) {
      if (c["class"] == "through-eq") out.push_back(c);
    }
    return out;
  };
  // The level through a flat 6 dB: its own curve 6 dB up.
  ASSERT_EQ(thin(1).size(), 1u);
  int wrong = 0;
  for (const auto& [x, y] : points_of(thin(1)[0]["d"])) {
    const double f = panels[0].frequency(x);
    const double expected = panels[0].y_of(level_db(*with.model, f) + 6.0);
    if (expected >= panels[0].top && expected <= panels[0].bottom() &&
        std::fabs(y - expected) > 1.0) {
      ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The excursion twice as far.
  ASSERT_EQ(thin(3).size(), 1u);
  for (const auto& [x, y] : points_of(thin(3)[0]["d"])) {
    const double f = panels[2].frequency(x);
    EXPECT_NEAR(y, panels[2].y_of(2000.0 * circuit_at(*with.circuit, f).excursion), 1.0) << f;
  }
  // One gain curve, and 6 dB read as four times the power.
  EXPECT_EQ(curves_of(svg, 2).size(), 1u);
  bool four = false;
  for (const element& t : elements(svg, "text")) four = four || t.body == "\u00d74";
  EXPECT_TRUE(four);
  const panel_kind eq_only[] = {panel_kind::eq};
  const picture_design bare[] = {{"without", &without, std::nullopt}};
  EXPECT_THROW(picture_of("eq", "2.83 V", 10.0, 1000.0, bare, eq_only), response_error);
}

// Designs whose -3 dB points coincide keep their marks on the -3 dB line, each in a shape and
// size of its own, so that every one is seen.
TEST(picture_of, keeps_coinciding_marks_on_the_line_and_apart_by_shape) {
  const drawn_designs same =
      designs_of({closed_box_model(50.0, std::sqrt(0.5)), closed_box_model(50.0, std::sqrt(0.5)),
                  closed_box_model(50.0, std::sqrt(0.5)), closed_box_model(50.2, std::sqrt(0.5))},
                 "closed");
  const std::string svg = picture_of("four alike", "2.83 V", 10.0, 1000.0, same.pictures, {});
  const panel_view level = panels_of(svg, 10.0, 1000.0).at(0);
  const std::vector<mark_view> marks = marks_of(svg);
  ASSERT_EQ(marks.size(), 4u);
  std::set<std::string> shapes;
  for (const mark_view& m : marks) {
    EXPECT_NEAR(m.y, level.y_of(half_power_db()), 0.1) << m.shape;
    EXPECT_NEAR(m.x, level.x_of(50.0), 1.0) << m.shape;
    shapes.insert(m.shape);
  }
  EXPECT_EQ(shapes.size(), 4u);
}

// The maximum level's panel names the limit that sets it, where it starts and where it
// changes: the excursion at the bottom, then the rated power. Without the SPL panel, which
// names the drive, the title does.
TEST(picture_of, marks_where_the_limit_changes_and_names_the_drive) {
  const design d = closed_with_circuit(50.0, 0.001);
  const design_circuit& c = *d.circuit;
  const picture_design designs[] = {{"closed", &d, std::nullopt}};
  const panel_kind kinds[] = {panel_kind::max_spl};
  const std::string svg = picture_of("closed", "2.83 V", 10.0, 1000.0, designs, kinds);
  std::vector<std::string> labels;
  bool titled = false;
  for (const element& t : elements(svg, "text")) {
    if (t["class"].rfind("change-label", 0) == 0) labels.push_back(t.body);
    titled = titled || t.body == "closed, at 2.83 V";
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"excursion", "thermal"}));
  EXPECT_TRUE(titled);
  // The change is where the two limits give the same level.
  std::vector<element> lines;
  for (const element& l : elements(svg, "line")) {
    if (l["class"].rfind("change", 0) == 0) lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 1u);
  const panel_view panel = panels_of(svg, 10.0, 1000.0).at(0);
  const double f = panel.frequency(lines[0].number("x1"));
  EXPECT_NE(circuit_at(c, f * 0.99).limit, circuit_at(c, f * 1.01).limit) << f;
}

}  // namespace
}  // namespace ovantic
