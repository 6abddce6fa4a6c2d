#include "response/command_line/quantities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

#include "response/common/quoting.h"
#include "response/common/response_error.h"
#include "shell/arithmetic.h"
#include "shell/float_chars.h"

namespace ovantic {
namespace {

std::string_view name_of(dimension measures) {
  switch (measures) {
    case dimension::volume:
      return "volume";
    case dimension::area:
      return "area";
    case dimension::length:
      return "length";
    case dimension::inductance:
      return "inductance";
    case dimension::frequency:
      return "frequency";
    case dimension::resistance:
      return "resistance";
    case dimension::power:
      return "power";
    case dimension::voltage:
      return "voltage";
    case dimension::speed:
      return "speed";
    case dimension::fraction:
      return "fraction";
    case dimension::plain:
      break;
  }
  return "a plain quantity";
}

// What a message says of a text that names no unit of `measures`: "has no unit of volume
// (L, ft3 or m3)".
std::string no_unit_of(dimension measures) {
  std::string list;
  std::string_view pending;  // the symbol not yet in the list: the last one gets an "or"
  for (const unit_entry& e : unit_table()) {
    if (e.measures != measures) continue;
    if (!pending.empty()) list += (list.empty() ? "" : ", ") + std::string(pending);
    pending = e.symbol;
  }
  list += (list.empty() ? "" : " or ") + std::string(pending);
  return "has no unit of " + std::string(name_of(measures)) + " (" + list + ")";
}

[[noreturn]] void complain(std::string_view option, std::string_view text, std::string_view what) {
  throw usage_error(std::string(option) + ": " + quoted(text) + " " + std::string(what));
}

// A number read from the front of a text, and what follows it.
struct scanned_number {
  double value = 0.0;
  std::errc error{};
  std::string_view rest;
};

scanned_number scan_number(std::string_view text) {
  // from_chars knows only the minus sign.
  const std::string_view digits = without_plus_sign(text);
  scanned_number n;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = float_from_chars(digits.data(), end, n.value);
  n.error = error;
  n.rest = std::string_view(stop, static_cast<std::size_t>(end - stop));
  return n;
}

// A number that from_chars read in full form but not into a finite double.
void check_finite(std::string_view option, std::string_view text, const scanned_number& n) {
  if (n.error == std::errc::result_out_of_range) complain(option, text, "is out of range");
  if (!std::isfinite(n.value)) complain(option, text, "is not a finite number");
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The unit that `rest`, the text after the number, names: the default unit when it is empty.
unit written_unit(std::string_view option, std::string_view text, std::string_view rest,
                  unit default_unit, unit_rule rule, unit_system system) {
  const dimension measures = entry_of(default_unit).measures;
  if (rest.empty()) {
    if (rule == unit_rule::required && measures != dimension::plain) {
      complain(option, text, no_unit_of(measures));
    }
    return in_system(default_unit, system);
  }
  std::size_t blanks = 0;
  while (blanks < rest.size() && is_blank(rest[blanks])) ++blanks;
  const std::string_view symbol = rest.substr(blanks);
  // A unit begins with a letter, or is the percent sign; anything else is no number.
  if (symbol.empty() || !(is_letter(symbol[0]) || symbol[0] == '%' ||
                          static_cast<unsigned char>(symbol[0]) >= 0x80)) {
    complain(option, text, "is not a number");
  }
  const auto names = [&](const unit_entry& e) {
    return e.symbol == symbol ||
           std::find(e.others.begin(), e.others.end(), symbol) != e.others.end();
  };
  for (const unit_entry& e : unit_table()) {
    if (e.measures == measures && names(e)) return e.id;
  }
  if (measures == dimension::plain) {
    // A unit after a number that takes none is a unit too many; anything else, no number.
    for (const unit_entry& e : unit_table()) {
      if (e.id != unit::none && names(e))
        complain(option, text, "takes no unit: write the number alone");
    }
    complain(option, text, "is not a number");
  }
  complain(option, text, no_unit_of(measures));
}

// Checks that `value` is above zero and stays so in the conversation's 32-bit range, by the
// rule of its store: zero and below are not above zero; a value that overflows a float, or
// one above zero that rounds to a float zero, is out of range.
void check_range(std::string_view option, std::string_view text, double value) {
  if (!std::isfinite(value)) complain(option, text, "is out of range");
  if (!(value > 0.0)) complain(option, text, "is not above zero");
  float rounded = 0.0f;
  try {
    rounded = store(value);
  } catch (const arithmetic_fault&) {
    complain(option, text, "is out of range");
  }
  if (!(rounded > 0.0f)) complain(option, text, "is out of range");
}

}  // namespace

std::string_view without_plus_sign(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  return text;
}

double parse_measure(std::string_view option, std::string_view text, unit default_unit,
                     unit_rule rule, unit_system system) {
  const scanned_number n = scan_number(text);
  if (n.error == std::errc::invalid_argument) complain(option, text, "is not a number");
  const unit written = written_unit(option, text, n.rest, default_unit, rule, system);
  check_finite(option, text, n);
  // The default unit itself keeps the number exactly; another goes through SI.
  const double value =
      written == default_unit ? n.value : to_si(n.value, written) / entry_of(default_unit).si;
  check_range(option, text, value);
  return value;
}

unit written_unit_of(std::string_view option, std::string_view text, unit default_unit,
                     unit_system system) {
  return written_unit(option, text, scan_number(text).rest, default_unit, unit_rule::optional,
                      system);
}

double parse_measure_or_zero(std::string_view option, std::string_view text, unit default_unit,
                             unit_rule rule, unit_system system) {
  const scanned_number n = scan_number(text);
  if (n.error == std::errc() && std::isfinite(n.value) && n.value <= 0.0) {
    written_unit(option, text, n.rest, default_unit, rule, system);  // a unit it may take
    if (n.value == 0.0) return 0.0;
    complain(option, text, "is below zero");
  }
  return parse_measure(option, text, default_unit, rule, system);
}

bool is_bare_number(std::string_view text) {
  return scan_number(text).rest.empty();
}

}  // namespace ovantic
