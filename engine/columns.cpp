#include "engine/columns.h"

#include <limits>

#include "acoustics/units.h"

namespace ovantic {
namespace {

struct column_entry {
  column id;
  std::string_view name;
  double unit = 1.0;
};

// Every column once, in the order of the enumeration.
constexpr column_entry entries[] = {
    {column::frequency, "frequency_hz"},
    {column::level, "level_db"},
    {column::phase, "phase_deg"},
    {column::group_delay, "group_delay_ms"},
    {column::spl, "spl_db"},
    {column::excursion, "excursion_mm", metres_per_millimetre},
    {column::vent_speed, "port_speed_m_s"},
    {column::max_spl, "max_spl_db"},
    {column::max_power, "max_power_w"},
    {column::limit, "limit"},
    {column::impedance, "impedance_ohm"},
    {column::impedance_phase, "impedance_phase_deg"},
};

constexpr bool in_enumeration_order() {
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    if (static_cast<std::size_t>(entries[i].id) != i) return false;
  }
  return true;
}
static_assert(in_enumeration_order());

constexpr column circuit_list[] = {column::spl,       column::excursion,      column::vent_speed,
                                   column::max_spl,   column::max_power,      column::limit,
                                   column::impedance, column::impedance_phase};

}  // namespace

std::string_view column_name(column c) {
  return entries[static_cast<std::size_t>(c)].name;
}

double column_unit(column c) {
  return entries[static_cast<std::size_t>(c)].unit;
}

std::span<const column> circuit_columns() {
  return circuit_list;
}

bool has(const limit_columns& columns, column c) {
  switch (c) {
    case column::spl:
      return columns.spl;
    case column::excursion:
      return columns.excursion;
    case column::vent_speed:
      return columns.port;
    case column::max_spl:
    case column::max_power:
    case column::limit:
      return columns.max;
    case column::impedance:
    case column::impedance_phase:
      return columns.impedance;
    default:
      return false;
  }
}

std::vector<column> columns_of(const design& d) {
  std::vector<column> out = {column::level, column::phase, column::group_delay};
  if (!d.circuit) return out;
  for (const column c : circuit_list) {
    if (has(d.circuit->columns, c)) out.push_back(c);
  }
  return out;
}

double value_of(const design_point& p, column c) {
  switch (c) {
    case column::level:
      return p.response.level_db;
    case column::phase:
      return p.response.phase_deg;
    case column::group_delay:
      return p.response.group_delay_ms;
    case column::spl:
      return p.circuit.spl_db;
    case column::excursion:
      return p.circuit.excursion;
    case column::vent_speed:
      return p.circuit.vent_speed;
    case column::max_spl:
      return p.circuit.max_spl_db;
    case column::max_power:
      return p.circuit.max_power_w;
    case column::impedance:
      return p.circuit.impedance_ohm;
    case column::impedance_phase:
      return p.circuit.impedance_phase_deg;
    case column::frequency:
    case column::limit:
      break;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace ovantic
