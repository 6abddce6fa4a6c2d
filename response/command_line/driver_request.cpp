#include "response/command_line/driver_request.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "acoustics/driver.h"
#include "response/command_line/driver_file.h"
#include "response/command_line/options.h"
#include "response/command_line/quantities.h"
#include "response/common/quoting.h"
#include "response/common/response_error.h"
#include "response/common/units.h"
#include "shell/arithmetic.h"

namespace ovantic {
namespace {

// The options where 0 means none: no inductance, no volume of the driver's own.
bool zero_is_none(std::string_view option) {
  return option == "--le" || option == "--driver-displacement";
}

// The value of `option` in its default unit: the command line's text if given, else the
// driver file's value.
std::optional<double> value_of(const option_lookup& given, std::string_view option,
                               const std::optional<double>& from_file, unit_system system) {
  if (const std::string* text = given(option)) {
    const unit default_unit = find_any_option(option)->default_unit;
    return zero_is_none(option)
               ? parse_measure_or_zero(option, *text, default_unit, unit_rule::optional, system)
               : parse_measure(option, *text, default_unit, unit_rule::optional, system);
  }
  return from_file;
}

// A Q and where it came from, for a message that names it as the user gave it.
struct given_q {
  double value;
  std::string name;  // "--qts", or "qts of the driver file"
};
struct q_set {
  std::optional<given_q> qts, qes, qms;
};

std::string named(const given_q& q) {
  return q.name + " " + shortest(q.value);
}

// 1/a - 1/b inverted: the Q that makes `a` with `b` (a below b).
double remaining_q(double a, double b) {
  return 1.0 / (1.0 / a - 1.0 / b);
}

// The Qs to work with: those the command line gives, and where it gives fewer than two, the
// driver file's to make two (its Qes, then its Qms, then its Qts); all the file's where the
// command line gives none. So a Q on the command line overrides the file's set.
q_set chosen_qs(const q_set& line, const q_set& file) {
  const auto count = [](const q_set& q) {
    return (q.qts ? 1 : 0) + (q.qes ? 1 : 0) + (q.qms ? 1 : 0);
  };
  if (count(line) == 0) return file;
  q_set q = line;
  for (auto member : {&q_set::qes, &q_set::qms, &q_set::qts}) {
    if (count(q) < 2 && !(q.*member) && file.*member) q.*member = file.*member;
  }
  return q;
}

// Makes the three Qs whole from any two, or makes three one set, with a note in `notes`
// where that changes Qes and Qms visibly.
q_set whole_qs(std::string_view subcommand, q_set q, std::vector<std::string>& notes) {
  if (q.qts && q.qes && q.qms) {
    const double given = q.qts->value;
    const double implied = 1.0 / (1.0 / q.qes->value + 1.0 / q.qms->value);
    if (!(std::fabs(implied - given) <= q_set_tolerance * given)) {
      throw usage_error(named(*q.qts) + ", " + named(*q.qes) + " and " + named(*q.qms) +
                        " disagree: 1/Qts = 1/Qes + 1/Qms gives Qts " + significant(implied, 3) +
                        ", more than 3% from " + shortest(given) + "; leave one of the three out");
    }
    // One consistent set for the box formulas and the circuit alike: Qts governs.
    const auto [qes, qms] = scaled_to_qts(given, q.qes->value, q.qms->value);
    const double factor = qes / q.qes->value;
    if (significant(factor, 3) != "1") {
      notes.push_back("Qts " + shortest(given) + " as given; Qes and Qms give Qts " +
                      significant(implied, 3) + " and are scaled by " + significant(factor, 3) +
                      " to agree with it");
    }
    q.qes->value = qes;
    q.qms->value = qms;
    return q;
  }
  const auto needs_above = [&](const given_q& higher) {
    throw usage_error(named(higher) + " must be above " + named(*q.qts) +
                      ": 1/Qts = 1/Qes + 1/Qms");
  };
  if (q.qts && q.qes) {
    if (!(q.qes->value > q.qts->value)) needs_above(*q.qes);
    q.qms = given_q{remaining_q(q.qts->value, q.qes->value), "Qms"};
  } else if (q.qts && q.qms) {
    if (!(q.qms->value > q.qts->value)) needs_above(*q.qms);
    q.qes = given_q{remaining_q(q.qts->value, q.qms->value), "Qes"};
  } else if (q.qes && q.qms) {
    q.qts = given_q{1.0 / (1.0 / q.qes->value + 1.0 / q.qms->value), "Qts"};
  } else if (!q.qts) {
    throw usage_error(std::string(subcommand) +
                      " needs --qts, or two of --qts, --qes and --qms: the driver's Q");
  }
  return q;
}

// A value of the conversation, rounded to the 32 bits it holds it in.
float conversation_value(std::string_view option, double value) {
  try {
    const float held = store(value);
    if (held > 0.0f) return held;
  } catch (const arithmetic_fault&) {
  }
  throw usage_error(std::string(option) + ": " + shortest(value) + " is out of range");
}

float required(std::string_view subcommand, std::string_view option,
               const std::optional<double>& value) {
  if (!value) {
    throw usage_error(std::string(subcommand) + " needs " + std::string(option) + ": " +
                      std::string(find_any_option(option)->help));
  }
  return conversation_value(option, *value);
}

std::optional<double> in_si(const std::optional<double>& value, unit u) {
  if (!value) return std::nullopt;
  return to_si(*value, u);
}

}  // namespace

driver_reading read_driver(std::string_view subcommand, const option_lookup& given,
                           unit_system system) {
  driver_file file;
  if (const std::string* path = given("--driver")) file = read_driver_file(*path);
  const auto value = [&](std::string_view option, const std::optional<double>& from_file) {
    return value_of(given, option, from_file, system);
  };
  const auto line_q = [&](const char* option) -> std::optional<given_q> {
    if (given(option) == nullptr) return std::nullopt;
    return given_q{*value_of(given, option, std::nullopt, system), option};
  };
  const auto file_q = [](const std::optional<double>& v,
                         const char* key) -> std::optional<given_q> {
    if (!v) return std::nullopt;
    return given_q{*v, std::string(key) + " of the driver file"};
  };
  driver_reading r;
  const q_set q = whole_qs(
      subcommand,
      chosen_qs({line_q("--qts"), line_q("--qes"), line_q("--qms")},
                {file_q(file.qts, "qts"), file_q(file.qes, "qes"), file_q(file.qms, "qms")}),
      r.notes);
  study_driver& x = r.driver;
  x.conversation.qts = conversation_value("--qts", q.qts->value);
  x.conversation.vas = required(subcommand, "--vas", value("--vas", file.vas));
  x.conversation.fs = required(subcommand, "--fs", value("--fs", file.fs));
  r.name = file.name.value_or("");
  if (q.qes) x.qes = q.qes->value;
  if (q.qms) x.qms = q.qms->value;
  x.re = value("--re", file.re);
  x.sd = in_si(value("--sd", file.sd), unit::square_centimetre);
  x.xmax = in_si(value("--xmax", file.xmax), unit::millimetre);
  x.pe = value("--pe", file.pe);
  x.le = in_si(value("--le", file.le), unit::millihenry).value_or(0.0);
  r.displacement = in_si(value("--driver-displacement", file.displacement), unit::cubic_foot);
  r.any_extra = x.qes || x.re || x.sd || x.xmax || x.pe || x.le > 0.0;
  // The bare numbers a warning may doubt, and the units they were taken in.
  for (const char* option : {"--vas", "--sd"}) {
    const unit default_unit = find_any_option(option)->default_unit;
    if (const std::string* text = given(option)) {
      if (is_bare_number(*text))
        r.bare.push_back({option, false, *text, in_system(default_unit, system)});
      continue;
    }
    for (const auto& [key, number] : file.bare) {
      if ("--" + key == option) {
        r.bare.push_back({key, true, number, in_system(default_unit, file.units)});
      }
    }
  }
  return r;
}

}  // namespace ovantic
