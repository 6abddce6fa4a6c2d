#include "acoustics/alignments.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ovantic {
namespace {

constexpr double sqrt2 = std::numbers::sqrt2;

// Bisection halves an interval of doubles down to adjacent values in far fewer steps than
// this; the bound only guarantees that every search ends.
constexpr int max_bisections = 400;

// A family solution must give the driver's Qts to this relative error, or it is not returned.
constexpr double family_qts_accuracy = 1e-10;

// The search ranges of the family parameters. QB3's a1 = 100 is a Qts of 2.8e-4; C4's
// k = 1e6 is within 1e-11 of its limit, and k = 1e-9 a lossless Qts of 1.7e8.
constexpr double qb3_a1_floor = 1.3, qb3_a1_ceiling = 100.0;
constexpr double c4_k_floor = 1e-9, c4_k_ceiling = 1e6;

double butterworth_a1() {
  return std::sqrt(4.0 + 2.0 * sqrt2);
}

// D(p) = p^4 + a1 p^3 + a2 p^2 + a3 p + 1.
struct polynomial {
  double a1, a2, a3;
};

polynomial discrete_polynomial(alignment a) {
  const double root4_105 = std::sqrt(std::sqrt(105.0));
  switch (a) {
    case alignment::lr4:
      return {2.0 * sqrt2, 4.0, 2.0 * sqrt2};
    case alignment::bl4:
      return {root4_105, 45.0 / std::sqrt(105.0), 10.0 / root4_105};
    case alignment::cd4:
      return {4.0, 6.0, 4.0};
    default:
      return {butterworth_a1(), 2.0 + sqrt2, butterworth_a1()};
  }
}

// A1 = A2 = 0 solved for a2 and a3.
polynomial qb3_polynomial(double a1) {
  return {a1, a1 * a1 / 2.0, a1 * a1 * a1 / 8.0 + 1.0 / a1};
}

// The Chebyshev family in the high-pass form: a1, the coefficient of p^3, carries the factor
// that makes the ripple equal (with a1 and a3 exchanged the curve has one large peak).
polynomial c4_polynomial(double k) {
  const double k2 = k * k;
  const double d = (k2 * k2 + 6.0 * k2 + 1.0) / 8.0;
  const double a3 = k * butterworth_a1() / std::sqrt(std::sqrt(d));
  const double a2 = (1.0 + k2 * (1.0 + sqrt2)) / std::sqrt(d);
  const double a1 = a3 / std::sqrt(d) * (1.0 - (1.0 - k2) / (2.0 * sqrt2));
  return {a1, a2, a3};
}

// The end of a run of `holds` found by bisection: `holds(hi)` is true, `holds(lo)` false or
// lo the end of the search; returns the value nearest lo at which it was seen to hold. A
// geometric search needs lo > 0.
template <typename Predicate>
double first_holding(Predicate holds, double lo, double hi, bool geometric) {
  for (int i = 0; i < max_bisections; ++i) {
    const double mid = geometric ? std::sqrt(lo * hi) : lo + 0.5 * (hi - lo);
    if (!(mid > lo && mid < hi)) break;
    if (holds(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

// With u = 1 / Qts, v = 1 / Ql and s = sqrt h, the box's a1 = u / s + v s and
// a3 = u s + v / s. For a1 > a3 and t = s^2 < 1 this gives v = a1 sqrt(t) (r - t) / (1 - t^2)
// with r = a3 / a1: zero at t = r (the lossless tuning), rising to a single maximum at a t*
// below r and falling to zero at t = 0. The solution joining the lossless one is on [t*, r].
// As r nears 1 so does t, and a rounding in r moves t by no more than it, so these plain forms
// keep h to its last bits there too.
class ordered_fit {
 public:
  ordered_fit(double a1, double a3) : a1_(a1), r_(a3 / a1) {}

  double loss(double t) const { return a1_ * std::sqrt(t) * (r_ - t) / ((1.0 - t) * (1.0 + t)); }
  // The sign of d(loss)/dt: -t^3 + 3 r t^2 - 3 t + r, which falls as t rises.
  double slope(double t) const { return ((-t + 3.0 * r_) * t - 3.0) * t + r_; }

  // The t of loss v, or none where the losses are more than this pair admits.
  std::optional<double> tuning(double v) const {
    if (v == 0.0) return r_;
    const double top = first_holding([this](double t) { return slope(t) < 0.0; }, 0.0, r_, false);
    if (!(v <= loss(top))) return std::nullopt;
    return first_holding([this, v](double t) { return loss(t) <= v; }, top, r_, false);
  }

 private:
  double a1_, r_;
};

// u = 1 / Qts and h of the box that gives a1 and a3 at loss v, on the branch that joins the
// lossless solution; none where there is no such box. a1 < a3 is the same problem for 1 / h.
struct pair_fit {
  double u, h;
};

std::optional<pair_fit> fit_pair(double a1, double a3, double v) {
  if (!(a1 > 0.0 && a3 > 0.0 && std::isfinite(a1) && std::isfinite(a3))) return std::nullopt;
  if (a1 == a3) return pair_fit{a1 - v, 1.0};
  const double big = std::max(a1, a3), small = std::min(a1, a3);
  const std::optional<double> t = ordered_fit(big, small).tuning(v);
  if (!t) return std::nullopt;
  const double u = big * std::sqrt(*t) - v * *t;
  return pair_fit{u, a1 > a3 ? *t : 1.0 / *t};
}

// The smallest of P(z) = 1 + A1 z + A2 z^2 + A3 z^3 + z^4 over z = 1 / x^2 > 0, where
// 1 / |G|^2 = P: at 0 (far above the tuning) or at a root of P'. P'' splits z > 0 into
// stretches where P' is monotonic, and no root of P' lies beyond the Cauchy bound.
double smallest_inverse_power(double c1, double c2, double c3) {
  const auto p = [=](double z) { return 1.0 + z * (c1 + z * (c2 + z * (c3 + z))); };
  const auto dp = [=](double z) { return c1 + z * (2.0 * c2 + z * (3.0 * c3 + 4.0 * z)); };
  const double bound = 1.0 + std::max({std::abs(c1), 2.0 * std::abs(c2), 3.0 * std::abs(c3)});
  std::vector<double> edges{0.0, bound};
  const double disc = 36.0 * c3 * c3 - 96.0 * c2;  // of P''(z) = 12 z^2 + 6 A3 z + 2 A2
  if (disc > 0.0) {
    for (const double sign : {-1.0, 1.0}) {
      const double z = (-6.0 * c3 + sign * std::sqrt(disc)) / 24.0;
      if (z > 0.0 && z < bound) edges.push_back(z);
    }
  }
  std::sort(edges.begin(), edges.end());
  double smallest = 1.0;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const double lo = edges[i], hi = edges[i + 1];
    if ((dp(lo) < 0.0) == (dp(hi) < 0.0)) continue;
    const bool rising = dp(hi) >= 0.0;
    const double z =
        first_holding([&](double x) { return (dp(x) >= 0.0) == rising; }, lo, hi, false);
    smallest = std::min(smallest, p(z));
  }
  return smallest;
}

double peak_db(const polynomial& d) {
  const double c1 = d.a1 * d.a1 - 2.0 * d.a2;
  const double c2 = d.a2 * d.a2 + 2.0 - 2.0 * d.a1 * d.a3;
  const double c3 = d.a3 * d.a3 - 2.0 * d.a2;
  const double smallest = smallest_inverse_power(c1, c2, c3);
  return smallest < 1.0 ? -10.0 * std::log10(smallest) : 0.0;
}

// The box that gives `d` at loss v, or none where it has no valid one.
std::optional<aligned_box> box_for(const polynomial& d, double v) {
  const std::optional<pair_fit> fit = fit_pair(d.a1, d.a3, v);
  if (!fit) return std::nullopt;
  const double u = fit->u, h = fit->h;
  const double alpha = h * (d.a2 - u * v - h) - 1.0;
  if (!(u > v && alpha > 0.0 && std::isfinite(alpha) && h > 0.0 && std::isfinite(h))) {
    return std::nullopt;
  }
  return aligned_box{alpha, h, d.a1, d.a2, d.a3, 1.0 / u, std::nullopt, peak_db(d)};
}

alignment_result solve_discrete(alignment a, double qts, double v) {
  const std::optional<aligned_box> exact = box_for(discrete_polynomial(a), v);
  if (!exact) return {};
  const double needed = exact->qts_needed;
  alignment_result result{std::nullopt, qts_range{needed, needed}};
  if (std::abs(qts - needed) <= discrete_qts_tolerance * needed) result.box = exact;
  return result;
}

// A family of polynomials along a parameter, over which the box's Qts falls as it rises.
struct family {
  alignment which;
  double floor, ceiling;
};

// The family member at parameter p as a box at loss v, or none where it is no valid design.
std::optional<aligned_box> member(const family& f, double p, double v) {
  if (f.which == alignment::c4) {
    std::optional<aligned_box> box = box_for(c4_polynomial(p), v);
    if (box) box->k = p;
    return box;
  }
  const std::optional<aligned_box> box = box_for(qb3_polynomial(p), v);
  // QB3 goes as far above the B4 Qts as a driver is accepted for B4 itself.
  const double b4_qts = 1.0 / (butterworth_a1() - v);
  if (!box || (b4_qts > 0.0 && box->qts_needed > (1.0 + discrete_qts_tolerance) * b4_qts)) {
    return std::nullopt;
  }
  return box;
}

// The lowest parameter of a valid member (valid members run from there to the ceiling), or
// none when even the ceiling's is not.
std::optional<double> lowest_valid(const family& f, double v) {
  const auto valid = [&](double p) { return member(f, p, v).has_value(); };
  if (!valid(f.ceiling)) return std::nullopt;
  if (valid(f.floor)) return f.floor;
  return first_holding(valid, f.floor, f.ceiling, true);
}

alignment_result solve_family(const family& f, double qts, double v) {
  const std::optional<double> lowest = lowest_valid(f, v);
  if (!lowest) return {};
  const aligned_box top = *member(f, *lowest, v), bottom = *member(f, f.ceiling, v);
  alignment_result result{std::nullopt, qts_range{bottom.qts_needed, top.qts_needed}};
  if (!(qts >= bottom.qts_needed && qts <= top.qts_needed)) return result;
  const auto low_enough = [&](double p) {
    const std::optional<aligned_box> box = member(f, p, v);
    return box && box->qts_needed <= qts;
  };
  const double p = first_holding(low_enough, *lowest, f.ceiling, true);
  std::optional<aligned_box> box = member(f, p, v);
  if (box && std::abs(box->qts_needed - qts) <= family_qts_accuracy * qts) {
    box->qts_needed = qts;
    result.box = box;
  }
  return result;
}

// Two equal sections: a1 = a3 = u + v puts h at 1, and a2 = 2 + a1^2 / 4 then leaves
// alpha = (u - v)^2 / 4, which needs no search.
alignment_result solve_sbb4(double qts, double v) {
  alignment_result result{std::nullopt, qts_range{0.0, 1.0 / v}};
  const double u = 1.0 / qts;
  if (!(qts > 0.0 && u > v)) return result;
  const double a1 = u + v, alpha = (u - v) * (u - v) / 4.0;
  const polynomial d{a1, 2.0 + a1 * a1 / 4.0, a1};
  // A Qts so far out that alpha or a2 overflows, or alpha underflows, gives no box.
  if (!(alpha > 0.0 && std::isfinite(d.a2))) return result;
  result.box = aligned_box{alpha, 1.0, d.a1, d.a2, d.a3, qts, std::nullopt, peak_db(d)};
  return result;
}

}  // namespace

std::string_view alignment_name(alignment a) {
  switch (a) {
    case alignment::b4:
      return "b4";
    case alignment::qb3:
      return "qb3";
    case alignment::sbb4:
      return "sbb4";
    case alignment::c4:
      return "c4";
    case alignment::lr4:
      return "lr4";
    case alignment::bl4:
      return "bl4";
    case alignment::cd4:
      return "cd4";
  }
  return "";
}

std::optional<alignment> alignment_named(std::string_view name) {
  for (const alignment a : all_alignments) {
    if (alignment_name(a) == name) return a;
  }
  return std::nullopt;
}

bool is_discrete(alignment a) {
  return a == alignment::b4 || a == alignment::lr4 || a == alignment::bl4 || a == alignment::cd4;
}

alignment_result solve_alignment(alignment a, double qts, double ql) {
  if (!(ql > 0.0)) return {};
  const double v = 1.0 / ql;
  switch (a) {
    case alignment::qb3:
      return solve_family({a, qb3_a1_floor, qb3_a1_ceiling}, qts, v);
    case alignment::c4:
      return solve_family({a, c4_k_floor, c4_k_ceiling}, qts, v);
    case alignment::sbb4:
      return solve_sbb4(qts, v);
    default:
      return solve_discrete(a, qts, v);
  }
}

std::vector<alignment> alignments_for(double qts, double ql) {
  std::vector<alignment> found;
  for (const alignment a : all_alignments) {
    if (solve_alignment(a, qts, ql).box) found.push_back(a);
  }
  return found;
}

}  // namespace ovantic
