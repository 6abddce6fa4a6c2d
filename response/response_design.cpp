/*
 * Turns option texts into checked 32-bit quantities and works a request out into designs, each
 * with its legend, report lines and transfer model. make_designs takes the wanted values one after
 * another: a calculation runs under calculate, which turns faults and printed diagnostics into an
 * exception, and its figures go on to closed_design or vented_design_of, which write the text,
 * check the figures and build the model. The first failure leaves as a response_error, so no
 * partial list comes back. Its status separates a wrong command line from a design whose
 * arithmetic fails.
 */
#include "response/response_design.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "closed_box/closed_box_calc.h"
#include "shell/arithmetic.h"
#include "shell/byte_stream.h"
#include "shell/number_format.h"
#include "vented_box/vented_box_calc.h"

namespace ovantic {
namespace {

// The shortest text that reads back as `value`: a value as typed, or a limit, in a message.
std::string shortest(float value) {
  // The shortest form of a 32-bit float takes well under 32 characters, even with sign and
  // exponent as in -1.1754944e-38, so to_chars has room and its error code needs no test.
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string fixed(float value, int decimals) {
  char text[fixed_buffer_size];
  return {text, format_fixed(value, decimals, text)};
}

// Widening a float to double is exact, so the model starts from the unrounded figures of the
// calculation, not from the decimals that the report prints.
double wide(float value) {
  return static_cast<double>(value);
}

response_error usage(std::string message) {
  return {status_usage, std::move(message)};
}

const char* condition_name(fp_condition c) {
  switch (c) {
    case fp_condition::invalid_operation:
      return "an invalid operation";
    case fp_condition::division_by_zero:
      return "a division by zero";
    case fp_condition::overflow:
      return "an overflow";
  }
  // Reached for a condition without a case above, so the message still names a cause.
  return "an arithmetic fault";
}

// Runs one design's calculation. An arithmetic fault, or a domain message of sqrt, pow or
// log10 (whose substitute result would stand in the figures), ends the run as a fault of
// that design, named by `what`.
template <typename calculation>
auto calculate(const std::string& what, calculation calc) {
  // Declared before the scope and so destroyed after it: the sink must outlive the scope that it
  // is handed to.
  string_sink messages;
  diagnostics_scope scope(messages);
  try {
    auto result = calc();
    // A domain error comes back as an ordinary return with a message beside it, so the result
    // counts only if the sink stayed empty. If the text has no newline, find gives npos and substr
    // takes it whole. The handler below takes arithmetic_fault alone, so this throw passes it by.
    if (!messages.text.empty()) {
      std::string first = messages.text.substr(0, messages.text.find('\n'));
      throw response_error{status_design_fault, what + ": " + first};
    }
    return result;
  } catch (const arithmetic_fault& fault) {
    throw response_error{status_design_fault,
                         what + ": the calculation meets " + condition_name(fault.condition)};
  }
}

// Every figure that the response is drawn from must be finite and above zero.
void require_positive(const std::string& what, std::initializer_list<float> figures) {
  for (const float f : figures) {
    // Written as a negated comparison because NaN fails f > 0 and is so refused along with zero
    // and negatives; isfinite then stops plus infinity.
    if (!(f > 0.0f) || !std::isfinite(f)) {
      throw response_error{status_design_fault,
                           what + ": the design's figures are out of range for a response"};
    }
  }
}

response_design closed_design(const response_request& r, const std::string& what,
                              const closed_box_design& d) {
  response_design out;
  out.legend = "Qtc " + fixed(d.qtc, 3) + ", Vb " + fixed(d.vb, 2) + " cu ft";
  if (r.filled) out.legend += ", filled";
  out.report = "# " + what + ": closed, " + out.legend + "\n";
  out.report += "# Vb = " + fixed(d.vb, 2) + " cu ft\n";
  out.report += "# Qtc = " + fixed(d.qtc, 3) + "\n";
  out.report += "# Fc = " + fixed(d.fc, 2) + " Hz\n";
  out.report += "# F3 = " + fixed(d.f3, 2) + " Hz\n";
  out.report += "# Ripple = " + fixed(d.ripple, 3) + " dB\n";
  // Ripple is left out since it is only printed; the figures listed go into the model or the
  // frequencies kept beside it.
  require_positive(what, {d.vb, d.qtc, d.fc, d.f3});
  out.model = closed_box_model(wide(d.fc), wide(d.qtc));
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(r.fs, d.fc));
  return out;
}

// A Qtc that the chain turns into a box: between the Qtc of an infinite box (the driver's
// Qts with the box's losses) and the loss Q, where the volume would come out infinite,
// negative or zero.
void require_box_for_qtc(const response_request& r, float qtc, const std::string& what) {
  const fill_row& row = fill_table[r.filled ? 1 : 0];
  // Worked out ahead of the test although only the message shows it, so a fault here ends the run
  // as a design fault even for a Qtc that would pass.
  const float lowest = calculate(what, [&] { return q_with_losses(r.qts, row.loss_q); });
  // At the loss Q itself the chain divides by zero; the test comes first.
  const bool possible = qtc < row.loss_q && calculate(what, [&] {
                          return ratio_from_q(q_without_losses(qtc, row.loss_q), r.qts) > 1.0f;
                        });
  // A NaN ratio compares false above and so ends here too.
  if (!possible) {
    throw usage("--qtc " + shortest(qtc) + ": no box gives this Qtc with Qts " + shortest(r.qts) +
                (r.filled ? " in a filled box" : "") + "; it must lie above " + shortest(lowest) +
                " and below " + shortest(row.loss_q));
  }
}

response_design vented_design_of(const response_request& r, const std::string& what,
                                 const vented_design& d) {
  // A requested tuning goes into the legend, the model and top_hz. F3, Ripple and the Fb report
  // line stay with the tuning that the calculation chose, and the extra "Tuned to Fb" line tells
  // the two apart.
  const float fb = r.fb.value_or(d.fb);
  response_design out;
  out.legend = "Vb " + fixed(d.vb, 2) + " cu ft, Fb " + fixed(fb, 2) + " Hz";
  out.report = "# " + what + ": vented, " + out.legend + ", Ql " + fixed(r.ql, 2) + "\n";
  // The conversation's warning, as a comment of the table.
  if (static_cast<double>(r.qts) > 0.8) out.report += "# The Q is too high for a vented box.\n";
  out.report += "# Vas: " + fixed(r.vas, 2) + " cu ft.\n";
  out.report += "# Fs: " + fixed(r.fs, 2) + " Hz\n";
  out.report += "# Vb: " + fixed(d.vb, 2) + " cu ft.\n";
  out.report += "# F3: " + fixed(d.f3, 2) + " Hz\n";
  out.report += "# Fb: " + fixed(d.fb, 2) + " Hz\n";
  out.report += "# max ref efficiency: " + fixed(d.max_eff, 2) + " %\n";
  out.report += "# app ref efficiency: " + fixed(d.app_eff, 2) + " %\n";
  out.report += "# Ripple: " + fixed(d.ripple, 2) + " dB\n";
  if (r.fb) out.report += "# Tuned to Fb: " + fixed(fb, 2) + " Hz\n";
  // Checks the tuning in force, not d.fb, because the model takes its square root and divides by
  // it.
  require_positive(what, {d.vb, d.f3, fb});
  out.model =
      vented_box_model(wide(r.qts), wide(r.vas), wide(r.fs), wide(d.vb), wide(fb), wide(r.ql));
  out.f3_hz = wide(d.f3);
  out.top_hz = wide(std::fmax(r.fs, fb));
  return out;
}

}  // namespace

std::string quoted(std::string_view text) {
  // Counts bytes of the input, not of the output: a text of 41 bytes shows 40 and the dots, and an
  // escaped byte takes four characters.
  constexpr std::size_t longest = 40;
  std::string out = "'";
  for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
    // Unsigned first, since a negative char would index hex below its start. A newline, 0x0a,
    // comes out as \x0a.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      constexpr const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xf];
    }
  }
  if (text.size() > longest) out += "...";
  return out + "'";
}

float parse_quantity(std::string_view option, std::string_view text) {
  const std::string name(option);
  std::string_view digits = text;
  // A plus sign is taken as the conversation takes it; from_chars knows only the minus.
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-' && digits[1] != '+') {
    // "+5" becomes "5". A lone "+", "+-5" and "++5" keep their sign, so from_chars refuses them.
    digits.remove_prefix(1);
  }
  double value = 0.0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // Tested before the range, so "20Hz" and "1e999x" are not numbers, while "1e999" is read to its
  // end and falls to the range test.
  if (error == std::errc::invalid_argument || stop != end || digits.empty()) {
    throw usage(name + ": " + quoted(text) + " is not a number");
  }
  if (error == std::errc::result_out_of_range) {
    throw usage(name + ": " + quoted(text) + " is out of range");
  }
  // from_chars accepts "inf" and "nan" as numbers, so they get this far.
  if (!std::isfinite(value)) throw usage(name + ": " + quoted(text) + " is not a finite number");
  float quantity = 0.0f;
  try {
    // The double range is wider than the float range: 1e39 passes the tests above but lies beyond
    // the largest float, about 3.4e38.
    quantity = store(value);
  } catch (const arithmetic_fault&) {
    throw usage(name + ": " + quoted(text) + " is out of range");
  }
  // Tested on the rounded float, so a positive value that became zero in the rounding is refused
  // like a typed zero.
  if (!(quantity > 0.0f)) throw usage(name + ": " + quoted(text) + " is not above zero");
  return quantity;
}

int parse_points_per_octave(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // "24.5" stops at the point and is refused here, as is "+24", since from_chars takes no plus
  // sign.
  if (error == std::errc::invalid_argument || stop != end || text.empty()) {
    throw usage("--points-per-octave: " + quoted(text) + " is not a whole number");
  }
  // On overflow from_chars leaves value at 0, but the error code is what tells this case from a
  // typed 0.
  if (error == std::errc::result_out_of_range || value < 1 || value > 1000) {
    throw usage("--points-per-octave: " + quoted(text) + " is not between 1 and 1000");
  }
  return value;
}

std::vector<response_design> make_designs(const response_request& r) {
  const std::size_t count = r.qtc.size() + r.vb.size() + r.f3.size();
  if (count > max_designs) {
    throw usage("at most " + std::to_string(max_designs) + " designs at once, not " +
                std::to_string(count));
  }
  std::vector<response_design> designs;
  // Names the design about to be added: with two in the list it gives "design 3". It must be
  // called before push_back grows the list, as the calls below do within the arguments.
  const auto what = [&] { return "design " + std::to_string(designs.size() + 1); };
  if (r.kind == box_kind::closed) {
    if (count == 0) throw usage("closed needs at least one --qtc or --vb");
    for (const float qtc : r.qtc) {
      // Must come before the calculation, which has no usable volume for a Qtc outside the
      // possible range.
      require_box_for_qtc(r, qtc, what());
      const auto d =
          calculate(what(), [&] { return closed_box_for_qtc(r.qts, r.vas, r.fs, qtc, r.filled); });
      designs.push_back(closed_design(r, what(), d));
    }
    for (const float vb : r.vb) {
      const auto d = calculate(
          what(), [&] { return closed_box_for_volume(r.qts, r.vas, r.fs, vb, r.filled); });
      designs.push_back(closed_design(r, what(), d));
    }
    return designs;
  }
  // Only vented requests get here. Without a wanted value there is still one design, the alignment
  // for the driver.
  if (count == 0) {
    const auto d = calculate(what(), [&] { return alignment_design(r.qts, r.vas, r.fs); });
    designs.push_back(vented_design_of(r, what(), d));
  }
  for (const float vb : r.vb) {
    const auto d = calculate(what(), [&] { return design_for_volume(r.qts, r.vas, r.fs, vb); });
    designs.push_back(vented_design_of(r, what(), d));
  }
  // Volumes come before cut-off frequencies whatever the order on the command line, and the design
  // numbers in messages and reports follow that.
  for (const float f3 : r.f3) {
    const auto d = calculate(what(), [&] { return design_for_f3(r.qts, r.vas, r.fs, f3); });
    designs.push_back(vented_design_of(r, what(), d));
  }
  return designs;
}

}  // namespace ovantic
