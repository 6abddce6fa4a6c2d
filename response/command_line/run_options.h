// The options of the whole run that every subcommand reads alike: the units of bare numbers,
// the output's format, the build's settings, the picture's path, and quantities of either
// place read in their option's unit.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_RUN_OPTIONS_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_RUN_OPTIONS_H_

#include <optional>
#include <string>

#include "engine/study.h"
#include "response/command_line/option_values.h"
#include "response/command_line/options.h"
#include "response/command_line/quantities.h"
#include "response/command_line/typed_options.h"
#include "response/common/request.h"

namespace ovantic {

// The run's option texts and a group's read alike: a 32-bit quantity of the
// conversation's, and a measure in its option's default unit.
template <typename options>
std::optional<float> optional_quantity(const options& o, const char* option) {
  const std::string* text = o.one(option);
  if (text == nullptr) return std::nullopt;
  return parse_quantity(option, *text);
}

template <typename options>
std::optional<double> optional_measure(const options& o, const char* option) {
  const std::string* text = o.one(option);
  if (text == nullptr) return std::nullopt;
  return parse_measure(option, *text, find_any_option(option)->default_unit);
}

// The units of bare numbers and of the figures shown first.
unit_system system_of(const typed_run& o);
output_format format_of(const typed_run& o);

// A value where zero means none, in the option's default unit: a percentage of bracing, a
// vent's wall.
std::optional<double> zero_or_more(const typed_run& o, const char* option);

// The unit of the first length of the build given, and whether one was given in inches.
display_units length_units(const typed_run& o, unit_system system);

// The build, where some option of it is given or the driver file's displacement.
std::optional<study_build> build_of(const typed_run& o, const std::optional<double>& displacement);

// Refuses a picture whose path is the driver file's, by any of its names: the picture in its
// place would lose the file.
void check_picture_path(const typed_run& o, const std::string& svg_path);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_RUN_OPTIONS_H_
