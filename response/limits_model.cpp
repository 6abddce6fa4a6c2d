/*
 * Decides which limit columns a design can have, builds the circuit behind them and works out
 * their values at one frequency. available_columns holds the conditions: limits_for builds nothing
 * without a column, limits_at fills in values by the same flags, and left_out_columns explains the
 * gaps. A condition changed in available_columns needs a matching change in the texts of
 * left_out_columns. closed_limits and vented_limits add their box to the part both kinds share.
 */
#include "response/limits_model.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "acoustics/units.h"

namespace ovantic {
namespace {

// Marks both a parameter that was not given and a value without a column. NaN is not equal even to
// itself, so test for it with isfinite or isnan.
constexpr double not_given = std::numeric_limits<double>::quiet_NaN();
constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

// The level and the impedance do not depend on the cone's area for a given Vas, Qes and
// Re; without a known area the circuit is worked with this one, and nothing that depends on
// it is shown.
constexpr double stand_in_area = 0.05;  // m^2

std::optional<design_limits> limits_for(const response_request& r, const design_group& g) {
  const limit_columns columns = available_columns(r, g);
  // This also guards the reads of Qes, Qms and Re below: every column requires the level's, which
  // exists only when all three are known.
  if (!columns.any()) return std::nullopt;
  const driver_extras& x = r.extras;
  design_limits d;
  d.kind = g.kind;
  // The values are given by position, so their order must follow the members of driver_model. Vas
  // is converted from cubic feet to cubic metres here.
  d.driver = {*x.qes,
              *x.qms,
              static_cast<double>(r.driver.vas) * cubic_metres_per_cubic_foot,
              static_cast<double>(r.driver.fs),
              *x.re,
              x.sd.value_or(stand_in_area),
              x.le};
  d.volts = r.volts;
  d.limits = {x.pe.value_or(not_given), x.xmax.value_or(not_given), g.vent.speed_limit};
  d.columns = columns;
  return d;
}

}  // namespace

limit_columns available_columns(const response_request& r, const design_group& g) {
  const driver_extras& x = r.extras;
  limit_columns c;
  // The base of all the others: each later flag includes this one, directly or through the
  // excursion.
  c.spl = x.re && x.qes && x.qms;
  c.excursion = c.spl && x.sd;
  c.port = c.spl && g.kind == box_kind::vented && g.vent.diameter;
  c.max = c.excursion && x.pe && x.xmax;
  c.impedance = c.spl;
  return c;
}

namespace {

// "--a", "--a and --b", "--a, --b and --c".
std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The first item is tested before the last, so a single item gets no "and" in front of it.
    out += i == 0 ? "" : i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> left_out_columns(const response_request& r, const design_group& g) {
  const driver_extras& x = r.extras;
  const limit_columns c = available_columns(r, g);
  // What the level needs, which every limit column needs too.
  std::vector<std::string> level;
  if (!x.re) level.emplace_back("--re");
  if (!x.qes) level.emplace_back("two of --qts, --qes and --qms");
  // Takes its list by value and puts the column's own options first: without --sd and --re the
  // excursion text ends in "needs --sd and --re".
  const auto needs = [&](std::vector<std::string> own) {
    own.insert(own.end(), level.begin(), level.end());
    return listed(own);
  };
  std::vector<std::string> out;
  if (!c.spl) out.push_back("spl_db_N needs " + needs({}));
  if (!c.excursion)
    out.push_back("excursion_mm_N needs " +
                  needs(x.sd ? std::vector<std::string>{} : std::vector<std::string>{"--sd"}));
  // A closed box has no vent, so its lack of a vent speed column is not reported.
  if (g.kind == box_kind::vented && !c.port) {
    out.push_back("port_speed_m_s_N needs " +
                  needs(g.vent.diameter ? std::vector<std::string>{}
                                        : std::vector<std::string>{"--vent-diameter"}));
  }
  if (!c.max) {
    std::vector<std::string> own;
    if (!x.pe) own.emplace_back("--pe");
    if (!x.xmax) own.emplace_back("--xmax");
    if (!x.sd) own.emplace_back("--sd");
    out.push_back("max_spl_db_N and max_power_w_N need " + needs(own));
  }
  if (!c.impedance) out.push_back("impedance_ohm_N and impedance_phase_deg_N need " + needs({}));
  return out;
}

std::optional<design_limits> closed_limits(const response_request& r, const design_group& g,
                                           const closed_circuit& box) {
  auto d = limits_for(r, g);
  if (d) d->closed = box;
  return d;
}

std::optional<design_limits> vented_limits(const response_request& r, const design_group& g,
                                           const vented_box& box, double vent_area) {
  auto d = limits_for(r, g);
  if (d) {
    d->vented = box;
    // Without the column the area is set to 0, which the circuit takes as no vent.
    d->vent_area = d->columns.port ? vent_area : 0.0;
  }
  return d;
}

limit_values limits_at(const design_limits& d, double f) {
  const operating_point p =
      d.kind == box_kind::closed
          ? closed_operating_point(d.driver, d.closed, d.volts, f)
          : vented_operating_point(d.driver, d.vented, d.vent_area, d.volts, f);
  limit_values v{p.spl_db,  not_given, not_given, not_given,
                 not_given, not_given, not_given, limit_kind::thermal};
  const limit_columns& c = d.columns;
  if (c.excursion) v.excursion_mm = p.excursion_m * 1000.0;
  if (c.port) v.port_speed_m_s = p.vent_speed_m_s;
  if (c.max) {
    const max_output m = max_output_of(p, d.volts, d.driver.re, d.limits);
    v.max_spl_db = m.spl_db;
    v.max_power_w = m.power_w;
    v.limit = m.limit;
  }
  if (c.impedance) {
    // Splits the complex impedance into size and angle: 3 + 4j ohms gives 5 ohms at about 53.13
    // degrees.
    v.impedance_ohm = std::abs(p.impedance);
    v.impedance_phase_deg = std::arg(p.impedance) * degrees_per_radian;
  }
  return v;
}

electro_mechanical elements_of(const design_limits& d) {
  return electro_mechanical_of(d.driver);
}

}  // namespace ovantic
