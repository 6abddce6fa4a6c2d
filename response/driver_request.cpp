/*
 * Merges the driver's parameters from the command line and a driver file into one driver_reading;
 * an option given on the command line wins over the file's value. The three Qs are completed or
 * checked together as doubles, before they are rounded. Qts, Vas and fs then become 32-bit floats
 * above zero, while the extras stay doubles and may be absent. Complaints raised here are thrown
 * as usage_error.
 */
#include "response/driver_request.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "response/driver_file.h"
#include "response/options.h"
#include "response/response_error.h"
#include "response/units.h"
#include "shell/arithmetic.h"

namespace ovantic {
namespace {

// The texts a message quotes a value by: as given, or as the driver file gave it.
std::string shown(double value) {
  // to_chars gives the shortest text that reads back as the same double, at most 24 characters, so
  // it fits without an error check. It adds no terminator, hence the end pointer.
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// The value of `option` in its default unit: the command line's text if given, else the
// driver file's value.
std::optional<double> value_of(const option_lookup& given, std::string_view option,
                               const std::optional<double>& from_file) {
  if (const std::string* text = given(option)) {
    return parse_measure(option, *text, find_any_option(option)->default_unit);
  }
  return from_file;
}

struct q_set {
  std::optional<double> qts, qes, qms;
};

// 1/a - 1/b inverted: the Q that makes `a` with `b` (a below b).
double remaining_q(double a, double b) {
  // Qts 0.38 with Qes 0.42 gives a Qms of 3.99. Equal arguments would divide by zero and `b` below
  // `a` would give a negative Q, so whole_qs checks the order before each call.
  return 1.0 / (1.0 / a - 1.0 / b);
}

// Makes the three Qs whole from any two, or checks all three.
q_set whole_qs(std::string_view subcommand, q_set q) {
  // Three Qs that agree are kept as given, not recomputed. Qes 0.42 and Qms 3.99 make 0.38, so a
  // given Qts of 0.383 passes and 0.385 does not.
  if (q.qts && q.qes && q.qms) {
    const double qts = 1.0 / (1.0 / *q.qes + 1.0 / *q.qms);
    if (std::fabs(qts - *q.qts) > 0.01 * *q.qts) {
      throw usage_error("--qts " + shown(*q.qts) + ", --qes " + shown(*q.qes) + " and --qms " +
                        shown(*q.qms) + " disagree: 1/Qts = 1/Qes + 1/Qms gives Qts " + shown(qts) +
                        ", more than 1% from " + shown(*q.qts));
    }
    return q;
  }
  const auto needs_above = [&](const char* higher, double value) {
    throw usage_error(std::string(higher) + " " + shown(value) + " must be above --qts " +
                      shown(*q.qts) + ": 1/Qts = 1/Qes + 1/Qms");
  };
  if (q.qts && q.qes) {
    if (!(*q.qes > *q.qts)) needs_above("--qes", *q.qes);
    q.qms = remaining_q(*q.qts, *q.qes);
  } else if (q.qts && q.qms) {
    if (!(*q.qms > *q.qts)) needs_above("--qms", *q.qms);
    q.qes = remaining_q(*q.qts, *q.qms);
  } else if (q.qes && q.qms) {
    q.qts = 1.0 / (1.0 / *q.qes + 1.0 / *q.qms);
  } else if (!q.qts) {
    // Reached with fewer than two Qs. Qts alone is enough and leaves Qes and Qms empty, so a
    // returned set has its Qts and read_driver can dereference it.
    throw usage_error(std::string(subcommand) +
                      " needs --qts, or two of --qts, --qes and --qms: the driver's Q");
  }
  return q;
}

// A value of the conversation, rounded to the 32 bits it holds it in.
float conversation_value(std::string_view option, double value) {
  // A fault in store and a result that is zero, negative or NaN all end in the same message.
  try {
    const float held = store(value);
    if (held > 0.0f) return held;
  } catch (const arithmetic_fault&) {
  }
  throw usage_error(std::string(option) + ": " + shown(value) + " is out of range");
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

driver_reading read_driver(std::string_view subcommand, const option_lookup& given) {
  driver_file file;
  if (const std::string* path = given("--driver")) file = read_driver_file(*path);
  const auto value = [&](std::string_view option, const std::optional<double>& from_file) {
    return value_of(given, option, from_file);
  };
  const q_set q = whole_qs(
      subcommand, {value("--qts", file.qts), value("--qes", file.qes), value("--qms", file.qms)});
  driver_reading r;
  r.driver.qts = conversation_value("--qts", *q.qts);
  r.driver.vas = required(subcommand, "--vas", value("--vas", file.vas));
  r.driver.fs = required(subcommand, "--fs", value("--fs", file.fs));
  driver_extras& x = r.extras;
  x.name = file.name.value_or("");
  x.qes = q.qes;
  x.qms = q.qms;
  x.re = value("--re", file.re);
  x.sd = in_si(value("--sd", file.sd), unit::square_centimetre);
  x.xmax = in_si(value("--xmax", file.xmax), unit::millimetre);
  x.pe = value("--pe", file.pe);
  x.le = in_si(value("--le", file.le), unit::millihenry).value_or(0.0);
  // Read from the driver file alone; no option is looked up for it.
  x.displacement = in_si(file.displacement, unit::cubic_foot);
  // whole_qs leaves Qes and Qms both set or both empty, so testing Qes covers the two. An
  // inductance not given is 0, not empty, and the name does not count as an extra.
  r.any_extra = x.qes || x.re || x.sd || x.xmax || x.pe || x.le > 0.0 || x.displacement;
  return r;
}

}  // namespace ovantic
