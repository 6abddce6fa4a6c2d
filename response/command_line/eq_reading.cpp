/*
 * Turns the text of an --eq item such as hp:30,order=4 into an eq_stage. The reader splits the
 * item at construction into a name, plain figures and key=value figures. eq_stage_of then picks a
 * function by that name, which refuses unknown keys, checks how many plain figures came and reads
 * them through the reader's range checks. A refused item ends in the reader's fail, which throws a
 * usage error quoting the whole item. The reader holds views into the caller's text, which must
 * therefore outlive it.
 */
#include "response/command_line/eq_reading.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

#include "response/command_line/option_values.h"
#include "response/command_line/quantities.h"
#include "response/common/quoting.h"
#include "response/common/response_error.h"
#include "shell/float_chars.h"

namespace ovantic {
namespace {

// An item being read: its text for messages, its parts after the stage's name.
class item_reader {
 public:
  // item_ is set before the body runs, so that a split that goes wrong can already quote the item.
  // hp:30,order=4 gives the name hp, the plain figure 30 and the pair order and 4.
  item_reader(std::string_view item, eq_place place) : item_(item), place_(place) {
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) fail(what_stages());
    name_ = item.substr(0, colon);
    std::string_view rest = item.substr(colon + 1);
    while (true) {
      const std::size_t comma = rest.find(',');
      // With no comma left, substr takes the rest to its end. A trailing comma leaves an empty
      // rest for one more turn, so "hp:30," is refused for an empty figure, like "hp:" itself.
      const std::string_view part = rest.substr(0, comma);
      if (part.empty()) fail("an empty figure; " + what_stages());
      const std::size_t equals = part.find('=');
      if (equals == std::string_view::npos) {
        if (!named_.empty()) fail("the figures come before the named ones (order=, q=, ...)");
        plain_.push_back(part);
      } else {
        named_.emplace_back(part.substr(0, equals), part.substr(equals + 1));
      }
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
  }

  std::string_view name() const { return name_; }
  std::size_t figures() const { return plain_.size(); }

  [[noreturn]] void fail(const std::string& what) const {
    throw usage_error("--eq " + quoted(item_) + ": " + what);
  }

  static std::string what_stages() {
    return "a stage is lt:FP,QP, lt:F0,Q0,FP,QP, hp:FC, lp:FC, shelf:F0,DB, peq:F0,DB,q=Q or "
           "gain:DB";
  }

  // A number, of either sign.
  double number(std::string_view text, const char* what) const {
    const std::string_view digits = without_plus_sign(text);
    double value = 0.0;
    // The parse must use up the whole text: 30x stops at the x, so end falls short and the text is
    // refused. Infinities and NaN are refused too, so the range checks compare finite values.
    const auto [end, error] = float_from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
      fail(quoted(text) + " is not a number: " + what);
    }
    return value;
  }
  double above_zero(std::string_view text, const char* what) const {
    const double value = number(text, what);
    if (!(value > 0.0)) fail(quoted(text) + " is not above zero: " + what);
    return value;
  }
  // A number above zero and at most `top` (written `top_text`), beyond which no filter is
  // meant.
  double up_to(std::string_view text, const char* what, double top, const char* top_text) const {
    const double value = above_zero(text, what);
    if (value > top) fail(quoted(text) + " is above " + top_text + ": " + what);
    return value;
  }
  // A frequency from `bottom` to `top`, written `range`.
  double within(std::string_view text, const char* what, double bottom, double top,
                const char* range) const {
    // Zero and negative figures are caught first and get their own message, so hp:0 is told it is
    // not above zero rather than out of range. Both ends of the range are accepted.
    const double value = above_zero(text, what);
    if (value < bottom || value > top) fail(quoted(text) + " is not within " + range + ": " + what);
    return value;
  }
  double q_figure(std::string_view text, const char* what) const {
    const double value = above_zero(text, what);
    if (value < 0.01 || value > 100.0) fail(quoted(text) + " is not within 0.01 to 100: " + what);
    return value;
  }
  double decibels(std::string_view text, const char* what) const {
    const double value = number(text, what);
    if (std::fabs(value) > 60.0) fail(quoted(text) + " is not within -60 to 60 dB: " + what);
    return value;
  }
  // A frequency: Hz, or a multiple of Fb where the place has one.
  eq_frequency frequency(std::string_view text, const char* what) const {
    // The suffix is matched in lower case and cut off before the parse: 0.8fb gives the value 0.8
    // and true.
    if (text.ends_with("fb")) {
      if (place_ == eq_place::closed) {
        fail("a closed box has no Fb to set " + std::string(what) + " by; give it in Hz");
      }
      return {within(text.substr(0, text.size() - 2), what, 0.01, 100.0, "0.01 to 100 times Fb"),
              true};
    }
    std::string_view hz = text;
    // 80 and 80Hz read alike. No other unit is known here, so 1kHz leaves 1k, which is not a
    // number.
    if (hz.ends_with("Hz")) hz = hz.substr(0, hz.size() - 2);
    return {within(hz, what, 0.1, 100000.0, "0.1 to 100000 Hz"), false};
  }

  // at throws its own exception beyond the end, not a usage error, so callers check figures()
  // first.
  std::string_view plain(std::size_t i) const { return plain_.at(i); }
  // The named figure `key`, where given; any other key is refused by `only`.
  std::optional<std::string_view> named(std::string_view key) const {
    // Keys are compared exactly, and the first of a repeated key is the one returned.
    for (const auto& [k, v] : named_) {
      if (k == key) return v;
    }
    return std::nullopt;
  }
  // Stages call this before reading their figures, because named would pass over a misspelt key
  // without a word.
  void only(std::initializer_list<std::string_view> keys) const {
    for (const auto& [k, v] : named_) {
      bool known = false;
      for (const std::string_view key : keys) known = known || k == key;
      if (!known) fail(quoted(k) + " is not a figure of this stage");
    }
  }
  eq_place place() const { return place_; }

 private:
  std::string_view item_;
  eq_place place_;
  std::string_view name_;
  std::vector<std::string_view> plain_;
  std::vector<std::pair<std::string_view, std::string_view>> named_;
};

eq_stage transform_of(const item_reader& r) {
  r.only({});
  eq_stage s;
  s.kind = eq_kind::transform;
  if (r.figures() == 2) {
    if (r.place() != eq_place::closed) {
      r.fail("a transform here needs its starting pair: lt:F0,Q0,FP,QP");
    }
  } else if (r.figures() == 4) {
    s.f0 = r.frequency(r.plain(0), "the starting F0").value;
    s.q0 = r.q_figure(r.plain(1), "the starting Q0");
  } else {
    r.fail("a transform is lt:FP,QP (from a closed box's own Fc and Qtc) or lt:F0,Q0,FP,QP");
  }
  // Counting from the end serves both forms: the new pair is at 0 and 1 of two figures, at 2 and 3
  // of four.
  s.fp = r.frequency(r.plain(r.figures() - 2), "the new FP").value;
  s.qp = r.q_figure(r.plain(r.figures() - 1), "the new QP");
  return s;
}

eq_stage pass_of(const item_reader& r, eq_kind kind) {
  r.only({"order", "kind", "q"});
  if (r.figures() != 1) r.fail("a pass is hp:FC or lp:FC, then order=, kind= or q= if wanted");
  eq_stage s;
  s.kind = kind;
  s.corner = r.frequency(r.plain(0), "the corner");
  if (const auto order = r.named("order")) {
    try {
      // parse_count's error names just its option, so it is replaced by one that quotes the whole
      // item. Text that is no whole number gets the same message as a count out of range.
      s.order = parse_count("order", *order, 1, 4);
    } catch (const response_error&) {
      r.fail("the order is 1 to 4, not " + quoted(*order));
    }
  }
  if (const auto k = r.named("kind")) {
    if (*k == "bw") {
      s.alignment = alignment_of_pass::butterworth;
    } else if (*k == "lr") {
      s.alignment = alignment_of_pass::linkwitz_riley;
    } else {
      r.fail("the kind is bw (Butterworth) or lr (Linkwitz-Riley), not " + quoted(*k));
    }
  }
  // Checked once order= and kind= are both read, so it does not matter which is written first.
  // With order= left out, the default of eq_stage is what is judged.
  if (s.alignment == alignment_of_pass::linkwitz_riley && s.order % 2 != 0) {
    r.fail("a Linkwitz-Riley pass has an even order, 2 or 4");
  }
  if (const auto q = r.named("q")) {
    if (s.order != 2 || s.alignment == alignment_of_pass::linkwitz_riley) {
      r.fail("q= sets a second-order section's Q: it takes order 2, Butterworth");
    }
    s.q = r.q_figure(*q, "the section's Q");
  }
  return s;
}

eq_stage shelf_of(const item_reader& r) {
  r.only({"slope", "q"});
  if (r.figures() != 2) r.fail("a shelf is shelf:F0,DB, then slope= or q= if wanted");
  eq_stage s;
  s.kind = eq_kind::shelf;
  s.corner = r.frequency(r.plain(0), "the midpoint");
  s.db = r.decibels(r.plain(1), "the gain at 0 Hz");
  if (r.named("slope") && r.named("q")) r.fail("give slope= or q=, not both");
  if (const auto slope = r.named("slope")) {
    s.slope = r.above_zero(*slope, "the slope");
    // The steepest slope that keeps the shelf's Q real: (A + 1/A)(1/S - 1) + 2 must stay
    // above zero, so S < (A + 1/A)/(A + 1/A - 2), and any slope at all for 0 dB.
    const double a = std::pow(10.0, s.db / 40.0);
    // For 20 dB, a is 3.162 and a + 1/a is 3.479, so a slope of 5 gives 3.479 * (0.2 - 1) + 2 =
    // -0.78 and is refused. The gain's sign does not matter, since -20 dB swaps a with 1/a. s.db
    // has to be read before this point.
    if (!((a + 1.0 / a) * (1.0 / *s.slope - 1.0) + 2.0 > 0.0)) {
      // For 20 dB this is 3.479 / 1.479, or 2.3527, which the message shows as 2.352, on the side
      // that is still accepted.
      const double steepest = (a + 1.0 / a) / (a + 1.0 / a - 2.0);
      r.fail("a slope of " + std::string(*slope) + " is too steep for " + std::string(r.plain(1)) +
             " dB: it is below " + bound_text(steepest, bound_side::upper));
    }
  }
  if (const auto q = r.named("q")) s.q = r.q_figure(*q, "the Q");
  return s;
}

eq_stage peaking_of(const item_reader& r) {
  r.only({"q", "bw"});
  if (r.figures() != 2) r.fail("a band is peq:F0,DB,q=Q or peq:F0,DB,bw=OCTAVES");
  eq_stage s;
  s.kind = eq_kind::peaking;
  s.corner = r.frequency(r.plain(0), "the centre");
  s.db = r.decibels(r.plain(1), "the gain");
  // With both refused here, the branches below set exactly one of q and bandwidth, or fail.
  if (r.named("q") && r.named("bw")) r.fail("give q= or bw=, not both");
  if (const auto q = r.named("q")) {
    s.q = r.q_figure(*q, "the Q");
  } else if (const auto bw = r.named("bw")) {
    s.bandwidth = r.up_to(*bw, "the bandwidth in octaves", 10.0, "10 octaves");
  } else {
    r.fail("a band needs its width: q=Q or bw=OCTAVES");
  }
  return s;
}

eq_stage gain_of(const item_reader& r) {
  r.only({});
  if (r.figures() != 1) r.fail("a gain is gain:DB");
  eq_stage s;
  s.kind = eq_kind::gain;
  s.db = r.decibels(r.plain(0), "the gain");
  return s;
}

}  // namespace

eq_stage eq_stage_of(std::string_view item, eq_place place) {
  const item_reader r(item, place);
  if (r.name() == "lt") return transform_of(r);
  if (r.name() == "hp") return pass_of(r, eq_kind::high_pass);
  if (r.name() == "lp") return pass_of(r, eq_kind::low_pass);
  if (r.name() == "shelf") return shelf_of(r);
  if (r.name() == "peq") return peaking_of(r);
  if (r.name() == "gain") return gain_of(r);
  r.fail(quoted(r.name()) + " is not a stage; " + item_reader::what_stages());
}

std::vector<eq_stage> eq_stages_of(const std::vector<std::string>& texts, eq_place place) {
  // The count is checked before any item is read, so a chain that is too long gets this message
  // even if its items are wrong too.
  if (texts.size() > max_eq_stages) {
    throw usage_error("--eq: a chain has at most " + std::to_string(max_eq_stages) +
                      " stages, not " + std::to_string(texts.size()));
  }
  std::vector<eq_stage> stages;
  stages.reserve(texts.size());
  for (const std::string& text : texts) stages.push_back(eq_stage_of(text, place));
  return stages;
}

}  // namespace ovantic
