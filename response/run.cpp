#include "response/run.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "disk/atomic_file.h"
#include "response/curve_figures.h"
#include "response/designs.h"
#include "response/fixed_text.h"
#include "response/grid.h"
#include "response/plot.h"
#include "response/response_error.h"
#include "response/table.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

std::string hz(double value) {
  std::string text;
  append_fixed(text, value, figure_frequency_decimals);
  return text;
}

response_error fault(std::size_t index, const std::string& what) {
  return design_fault("design " + std::to_string(index + 1) + ": " + what);
}

// The curves of the designs with their figures; the lowest -3 dB figure and the highest
// resonance or tuning among them, which the default range follows.
struct read_curves {
  std::vector<plot_curve> curves;
  double lowest = HUGE_VAL, highest = 0.0;
};

read_curves curves_of(const std::vector<response_design>& designs) {
  read_curves read;
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const response_design& d = designs[i];
    curve_figures figures = read_curve(d.model);
    if (!figures.finite) throw fault(i, "its response is beyond the range of the arithmetic");
    read.lowest = std::min(read.lowest, d.f3_hz);
    if (figures.minus_3db_hz) read.lowest = std::min(read.lowest, *figures.minus_3db_hz);
    read.highest = std::max(read.highest, d.top_hz);
    read.curves.push_back({d.legend, d.model, figures});
  }
  return read;
}

// The table's rows: as asked for, or by default the whole roll-off and the pass band of
// every design.
grid_range range_of(const response_request& request, const read_curves& read) {
  const double from = request.from ? static_cast<double>(*request.from) : read.lowest / 4.0;
  const double to = request.to ? static_cast<double>(*request.to) : read.highest * 8.0;
  if (!request.from && !request.to && !(from < to)) {
    // Only designs far outside any audible range get here; the user gave no range.
    throw design_fault("the designs give no range of frequencies to tabulate (from " + hz(from) +
                       " Hz to " + hz(to) + " Hz); give one with --from and --to");
  }
  if (!(from < to)) {
    throw usage_error("the range from " + hz(from) + " Hz to " + hz(to) +
                      " Hz is empty: --from must be below --to");
  }
  const grid_range range = grid_for(from, to, request.points_per_octave);
  if (range.rows() > max_rows) {
    throw usage_error("the range from " + hz(from) + " Hz to " + hz(to) + " Hz gives " +
                      std::to_string(range.rows()) + " rows, more than " +
                      std::to_string(max_rows));
  }
  return range;
}

std::string picture_title(const response_request& request) {
  const driver_params& d = request.driver;
  return std::string(request.kind == box_kind::closed ? "Closed" : "Vented") + " box: Qts " +
         conversation_fixed(d.qts, 3) + ", Vas " + conversation_fixed(d.vas, 2) + " cu ft, Fs " +
         conversation_fixed(d.fs, 2) + " Hz";
}

void write_picture(const response_request& request, const grid_range& range,
                   const read_curves& read) {
  const std::string svg =
      response_svg(picture_title(request), grid_frequency(range.first, range.per_octave),
                   grid_frequency(range.last, range.per_octave), read.curves);
  if (const int error = replace_file(request.svg_path, svg)) {
    throw design_fault("cannot write '" + request.svg_path + "': " + std::strerror(error));
  }
}

}  // namespace

void write_response(const response_request& request, byte_sink& out) {
  const std::vector<response_design> designs = make_designs(request);
  const read_curves read = curves_of(designs);
  const grid_range range = range_of(request, read);
  std::vector<high_pass> models;
  models.reserve(designs.size());
  for (const response_design& d : designs) models.push_back(d.model);
  if (const auto bad = find_non_finite(range, models)) {
    throw fault(bad->model, "its response is not finite at " + hz(bad->frequency_hz) + " Hz");
  }

  if (!request.svg_path.empty()) write_picture(request, range, read);
  std::string head;
  for (const response_design& d : designs) head += d.report;
  for (std::size_t i = 0; i < read.curves.size(); ++i) {
    head += curve_line(i + 1, read.curves[i].figures);
  }
  out.write(head);
  write_table(range, models, out);
}

}  // namespace ovantic
