/*
 * Builds the comment lines that stand before the CSV table, and writes the same warnings as plain
 * lines for formats without comments. comment_lines joins the designs' reports, the curve lines,
 * the limits and the key to the columns, in that order. Designs are numbered by position in both
 * r.designs and r.results, so entry i of one must belong to entry i of the other.
 */
#include "response/text_output.h"

#include <algorithm>
#include <vector>

#include "acoustics/units.h"
#include "response/fixed_text.h"
#include "shell/byte_stream.h"

namespace ovantic {
namespace {

// Takes an index from zero and adds the one itself, whereas curve_line, limit_lines and
// build_lines are handed i + 1.
std::string design_name(std::size_t index) {
  return "design " + std::to_string(index + 1);
}

std::string reports(const response_results& r) {
  std::string out;
  for (std::size_t i = 0; i < r.designs.size(); ++i) {
    // The report goes in as it is, so it must bring its own '# ' and line ends.
    out += r.designs[i].report;
    for (const std::string& warning : r.designs[i].warnings) {
      out += "# warning: " + design_name(i) + ": " + warning + "\n";
    }
  }
  return out;
}

// Diameter and length are in inches and the area in square metres: 4 in prints as 101.6 mm, and
// 0.01 as 100.00 cm2. A length that is not above zero means that no vent fits the tuning, and a
// remark takes the place of the pipe resonance.
std::string vent_line(std::size_t index, const design_vent& v) {
  const double diameter_mm = static_cast<double>(v.diameter) * metres_per_inch * 1000.0;
  const double length_mm = static_cast<double>(v.length) * metres_per_inch * 1000.0;
  return "# " + design_name(index) + " vents: " + std::to_string(v.count) + " round, " +
         conversation_fixed(v.diameter, 2) + " in (" + fixed_text(diameter_mm, 1) +
         " mm) across and " + conversation_fixed(v.length, 2) + " in (" + fixed_text(length_mm, 1) +
         " mm) long, " + fixed_text(v.area * 1e4, 2) + " cm2 in all" +
         (v.length > 0.0f ? "; first pipe resonance " + fixed_text(v.pipe_resonance_hz, 1) + " Hz"
                          : ": too narrow for this tuning") +
         "\n";
}

// The limits' lines: the driver's once, each design's vents and limit figures.
std::string limits(const response_request& request, const response_results& r) {
  std::string out;
  // The driver's lines are taken from the first design that has limits; without such a design
  // there are none.
  for (const response_design& d : r.designs) {
    if (d.limits) {
      out += driver_lines(*d.limits, request.volts);
      break;
    }
  }
  for (std::size_t i = 0; i < r.results.size(); ++i) {
    const response_design& d = *r.results[i].design;
    if (d.vent) out += vent_line(i, *d.vent);
    for (const std::string& warning : r.results[i].vent_warnings) {
      out += "# warning: " + design_name(i) + ": " + warning + "\n";
    }
    // Reads d.limits without a test, so a result may have limits only when its design has them
    // too.
    if (r.results[i].limits) out += limit_lines(i + 1, *d.limits, *r.results[i].limits, r.range);
    if (r.results[i].build) {
      out += build_lines(i + 1, *r.results[i].build, request.build);
      for (const std::string& warning : r.results[i].build->warnings) {
        out += "# warning: " + design_name(i) + ": " + warning + "\n";
      }
    }
  }
  return out;
}

std::string columns(const response_request& request, const response_results& r) {
  std::string out =
      "# columns: frequency_hz, then level_db_N, phase_deg_N and group_delay_ms_N of design N";
  out += request.limits_asked ? ", and its limit columns\n" : "\n";
  for (std::size_t i = 0; i < r.designs.size(); ++i) {
    // A design without a model keeps its number, so the others do not move up: if the second of
    // three cannot be built, the columns end in _1 and _3.
    out += "#   N = " + std::to_string(i + 1) + ": " + r.designs[i].legend +
           (r.designs[i].model ? "\n" : " (no columns: it cannot be built)\n");
  }
  if (!request.limits_asked) return out;
  // Each group's, once for each different text: the groups of a kind often say the same.
  std::vector<std::string> said;
  for (const design_group& g : request.groups) {
    for (const std::string& left_out : left_out_columns(request, g)) {
      if (std::find(said.begin(), said.end(), left_out) != said.end()) continue;
      said.push_back(left_out);
      out += "# left out: " + left_out + "\n";
    }
  }
  return out;
}

}  // namespace

std::string comment_lines(const response_request& request, const response_results& r) {
  std::string out = reports(r);
  for (std::size_t i = 0; i < r.results.size(); ++i) {
    if (r.results[i].curve) out += curve_line(i + 1, *r.results[i].curve);
  }
  out += limits(request, r);
  return out + columns(request, r);
}

void write_warnings(const response_results& r, byte_sink& errors) {
  for (std::size_t i = 0; i < r.results.size(); ++i) {
    // A copy, so that the vent and build warnings can join it while the design's own list stays as
    // it was. The order matches the comment lines: design, vents, build.
    std::vector<std::string> warnings = r.results[i].design->warnings;
    const std::vector<std::string>& vents = r.results[i].vent_warnings;
    warnings.insert(warnings.end(), vents.begin(), vents.end());
    if (const auto& build = r.results[i].build) {
      warnings.insert(warnings.end(), build->warnings.begin(), build->warnings.end());
    }
    for (const std::string& warning : warnings) {
      errors.write("ovantic-response: warning: " + design_name(i) + ": " + warning + "\n");
    }
  }
}

}  // namespace ovantic
