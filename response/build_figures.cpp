#include "response/build_figures.h"

#include <cmath>

#include "acoustics/units.h"
#include "acoustics/vents.h"
#include "response/fixed_text.h"
#include "response/response_error.h"
#include "shell/arithmetic.h"
#include "vented_box/vented_box_calc.h"

namespace ovantic {
namespace {

constexpr double litres_per_cubic_metre = 1000.0;

// The digits after the point of a length shown in `u`: a tenth of a millimetre or better.
int shown_decimals(unit u) {
  return u == unit::millimetre ? 1 : u == unit::metre ? 4 : 2;
}

std::string design_name(std::size_t number) {
  return "design " + std::to_string(number);
}

std::string volume_text(double cubic_metres) {
  return fixed_text(cubic_metres / cubic_metres_per_cubic_foot, 2) + " cu ft (" +
         fixed_text(cubic_metres * litres_per_cubic_metre, 2) + " L)";
}

// The conversation's vent length (inches) as metres, for `count` vents of `diameter` metres;
// infinite, a vent that fits nowhere, where the formula gives no length above zero.
double length_of(const response_design& d, int count, double diameter_m) {
  const float inches = static_cast<float>(diameter_m / metres_per_inch);
  try {
    const float length = vent_length_for_diameter(d.vb, *d.fb, inches, static_cast<double>(count));
    return length > 0.0f ? static_cast<double>(length) * metres_per_inch : HUGE_VAL;
  } catch (const arithmetic_fault&) {
    return HUGE_VAL;
  }
}

// The inside of a box of `gross` m³: from the two dimensions given, or in the ratio.
std::optional<box_dimensions> inside_of(const build_request& b, double gross) {
  if (b.height || b.width || b.depth) {
    return dimensions_from_two(gross, {b.height, b.width, b.depth});
  }
  return dimensions_for_ratio(gross, {b.ratio[0], b.ratio[1], b.ratio[2]});
}

// The gross volume of the design's box with vents that take `vents` m³ of their own.
std::optional<gross_volume> gross_of(const build_request& b, const response_design& d,
                                     double vents) {
  const double net = static_cast<double>(d.vb) * cubic_metres_per_cubic_foot;
  return gross_volume_for(net, {b.displacement.value_or(0.0), vents, b.bracing_percent});
}

// The inside's depth of the design's box with `count` vents of `diameter` and `length`
// (metres), whose own volume is part of the gross volume; 0 where no box holds it.
double depth_with_vents(const build_request& b, const response_design& d, int count,
                        double diameter, double length) {
  const auto volume = gross_of(b, d, vent_displacement(count, diameter, b.vent_wall, length));
  if (!volume) return 0.0;
  const auto inside = inside_of(b, volume->gross);
  return inside ? inside->depth : 0.0;
}

// What fits where the vents do not: the widest vent at the same tuning and count, whose
// length is above zero, and the most vents of the same diameter; each in the box that it
// makes, since the vents' own volume is part of the box's.
vent_fit fit_of(const build_request& b, const response_design& d, double depth) {
  const design_vent& v = *d.vent;
  const double diameter = static_cast<double>(v.diameter) * metres_per_inch;
  const double length = static_cast<double>(v.length) * metres_per_inch;
  vent_fit fit;
  fit.depth_needed = depth_needed(diameter, length);
  fit.fits = vent_fits(diameter, length, depth);
  if (fit.fits) return fit;
  const auto vent_length = [&](double dm) { return length_of(d, v.count, dm); };
  const auto box_depth = [&](double dm, double l) {
    return depth_with_vents(b, d, v.count, dm, l);
  };
  // The narrowest vent whose length is above zero: 2360 N D^2 / (V fb^2) = 0.74 D, in the
  // conversation's millimetres and litres; the widest that fits lies between it and the given.
  const double litres = static_cast<double>(d.vb) * 28.321;
  const double fb = static_cast<double>(*d.fb);
  const double narrowest = 0.74 * litres * fb * fb / (2360.0 * v.count) * 1e-3 * (1.0 + 1e-6);
  if (const auto widest = largest_fitting_diameter(vent_length, box_depth, narrowest, diameter)) {
    fit.largest_diameter = static_cast<float>(*widest / metres_per_inch);
  }
  for (int n = v.count - 1; n >= 1 && !fit.fewer_vents; --n) {
    const double l = length_of(d, n, diameter);
    if (vent_fits(diameter, l, depth_with_vents(b, d, n, diameter, l))) fit.fewer_vents = n;
  }
  return fit;
}

std::string dimensions_text(const box_dimensions& box, const build_request& b) {
  return length_text(box.height, b) + " x " + length_text(box.width, b) + " x " +
         length_text(box.depth, b);
}

std::string panel_text(const panel& p, const build_request& b) {
  return std::to_string(p.count) + " of " + length_text(p.length, b) + " x " +
         length_text(p.width, b);
}

// A length rounded up to the last digit it is shown with, so that what is shown is enough.
double rounded_up(double metres, const build_request& b) {
  const int decimals = shown_decimals(b.shown);
  const double unit_size = entry_of(b.shown).si;
  const double scale = std::pow(10.0, decimals);
  return std::ceil(metres / unit_size * scale - 1e-9) / scale * unit_size;
}

std::string fit_line(const std::string& head, const vent_fit& fit, double depth,
                     const build_request& b) {
  std::string line = head + "vents with a diameter of air behind them need " +
                     length_text(fit.depth_needed, b) + " of the inside's " +
                     length_text(depth, b) + " depth: ";
  if (fit.fits) return line + "they fit\n";
  line += "they do not fit";
  if (fit.largest_diameter) {
    // Rounded down, so that the diameter as printed fits too.
    const double inches = std::floor(static_cast<double>(*fit.largest_diameter) * 100.0) / 100.0;
    line += "; at this tuning a diameter of " + fixed_text(inches, 2) + " in fits";
  }
  if (fit.fewer_vents) {
    line += "; " + std::to_string(*fit.fewer_vents) +
            (*fit.fewer_vents == 1 ? " of these vents fits" : " of these vents fit");
  }
  return line + "; or make the inside " + length_text(rounded_up(fit.depth_needed, b), b) +
         " deep\n";
}

}  // namespace

std::string build_lines(std::size_t number, const design_build& build,
                        const build_request& settings) {
  const build_request& b = settings;
  const std::string head = "# " + design_name(number) + " ";
  const gross_volume& v = build.volume;
  std::string out = head + "volume: net " + volume_text(v.net) + " + driver " +
                    volume_text(v.driver) + " + vents " + volume_text(v.vents) + " + bracing " +
                    fixed_text(b.bracing_percent, 1) + "% " + volume_text(v.bracing) + " = gross " +
                    volume_text(v.gross) + "\n";
  if (!b.displacement) {
    out += head + "volume: the driver's displacement was not given and counts as 0\n";
  }
  out += head + "inside: " + dimensions_text(build.box.internal, b) + ", height x width x depth\n";
  out += head + "outside: " + dimensions_text(build.box.external, b) + ", in boards " +
         length_text(build.box.wall, b) + " thick\n";
  out += head + "cut list, butt-jointed: front and back " + panel_text(build.box.front_back, b) +
         ", over the edges of every other board; sides " + panel_text(build.box.sides, b) +
         ", over the ends of the top and bottom; top and bottom " +
         panel_text(build.box.top_bottom, b) + "\n";
  if (build.fit) out += fit_line(head, *build.fit, build.box.internal.depth, b);
  return out;
}

std::vector<std::string> vent_warnings(const response_request& r, const response_design& d,
                                       const grid_range& range,
                                       const std::optional<limit_figures>& limits) {
  std::vector<std::string> out;
  if (!d.vent || !(d.vent->length > 0.0f)) return out;
  const design_vent& v = *d.vent;
  const double from = grid_frequency(range.first, range.per_octave);
  const double to = grid_frequency(range.last, range.per_octave);
  if (v.pipe_resonance_hz >= from && v.pipe_resonance_hz <= to) {
    out.push_back("its vents resonate as pipes at " + fixed_text(v.pipe_resonance_hz, 1) +
                  " Hz, inside the table's range, where the box's model does not hold");
  }
  if (limits && limits->port_limit_power_w && r.extras.re) {
    const double asked = r.volts * r.volts / *r.extras.re;
    if (limits->port_limit_power_w->value < asked) {
      out.push_back("its vents reach their speed limit at " +
                    fixed_text(limits->port_limit_power_w->value, 2) + " W, below the " +
                    fixed_text(asked, 2) + " W of the drive: give wider or more vents");
    }
  }
  return out;
}

std::string length_text(double metres, const build_request& settings) {
  const build_request& b = settings;
  const auto in = [&](unit u) {
    const int decimals = shown_decimals(u);
    return fixed_text(metres / entry_of(u).si, decimals) + " " + std::string(entry_of(u).symbol);
  };
  std::string text = in(b.shown);
  if (b.inches_too && b.shown != unit::inch) text += " (" + in(unit::inch) + ")";
  return text;
}

design_build build_for(const response_request& r, const response_design& d, std::size_t number) {
  const build_request& b = r.build;
  double vents = 0.0;
  if (d.vent && d.vent->length > 0.0f) {
    vents =
        vent_displacement(d.vent->count, static_cast<double>(d.vent->diameter) * metres_per_inch,
                          b.vent_wall, static_cast<double>(d.vent->length) * metres_per_inch);
  }
  const auto volume = gross_of(b, d, vents);
  if (!volume) throw usage_error(design_name(number) + ": its gross volume cannot be worked out");
  const auto inside = inside_of(b, volume->gross);
  if (!inside) {
    throw usage_error("the inside dimensions given cannot hold " + design_name(number) +
                      "'s gross volume of " + volume_text(volume->gross));
  }
  const auto box = cut_list_for(*inside, b.wall);
  if (!box) {
    throw usage_error(
        "--wall " + length_text(b.wall, b) + " is too thick for " + design_name(number) +
        ", whose smallest inside dimension is " +
        length_text(std::fmin(inside->height, std::fmin(inside->width, inside->depth)), b));
  }
  design_build out{*volume, *box, std::nullopt, {}};
  if (d.vent && d.vent->length > 0.0f) {
    out.fit = fit_of(b, d, inside->depth);
    if (!out.fit->fits) {
      out.warnings.push_back("its vents do not fit the inside's depth: see its vent line");
    }
  }
  return out;
}

}  // namespace ovantic
