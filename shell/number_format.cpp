#include "shell/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "shell/float_chars.h"

namespace ovantic {
namespace {

// 128-bit integers hold every float exactly once scaled to an integer.
__extension__ typedef unsigned __int128 uint128;

constexpr int significant_digits = 16;

// 5^k for k = 0..44: a float m * 2^-k with k up to 44 is exactly (m * 5^k) / 10^k, and
// m * 5^44 with m below 2^24 still fits in 128 bits.
constexpr int max_fraction_bits = 44;
constexpr std::array<uint128, max_fraction_bits + 1> powers_of_five = [] {
  std::array<uint128, max_fraction_bits + 1> powers{};
  uint128 power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

// "00" to "99", two characters each.
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

constexpr uint64_t ten_to_19 = 10'000'000'000'000'000'000ULL;

// 10^k for k = 0..19, all that fit in 64 bits.
constexpr std::array<uint64_t, 20> powers_of_ten = [] {
  std::array<uint64_t, 20> powers{};
  uint64_t power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The number of decimal digits of `n`, 1 for 0.
std::size_t digit_count(uint64_t n) {
  // bit_width * 1233 / 4096 is a lower bound of log10 of 2^bit_width, off by at most one.
  const auto guess = static_cast<std::size_t>((std::bit_width(n | 1) * 1233) >> 12);
  return guess + (n >= powers_of_ten[guess] ? 1 : 0);
}

// Writes the decimal digits of `n` (above zero) and yields their count.
std::size_t write_digits(uint128 n, char* out) {
  // At most three chunks of 19 digits: n is below 2^128, about 3.4e38.
  uint64_t chunks[3];
  int count = 0;
  while (n >= ten_to_19) {
    chunks[count++] = static_cast<uint64_t>(n % ten_to_19);
    n /= ten_to_19;
  }
  char* end = std::to_chars(out, out + 20, static_cast<uint64_t>(n)).ptr;
  while (count > 0) {
    const uint64_t chunk = chunks[--count];
    char* chunk_end = std::to_chars(end, end + 19, chunk).ptr;
    const auto width = static_cast<std::size_t>(chunk_end - end);
    // Right-align the chunk in its 19 places.
    std::memmove(end + (19 - width), end, width);
    std::memset(end, '0', 19 - width);
    end += 19;
  }
  return static_cast<std::size_t>(end - out);
}

// Adds one to the decimal number digits[0..size); yields true when it carried out of the top.
bool increment(char* digits, std::size_t size) {
  for (std::size_t i = size; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

std::size_t write_zero(bool negative, int decimals, char* out) {
  char* p = out;
  if (negative) *p++ = '-';
  *p++ = '0';
  if (decimals > 0) {
    *p++ = '.';
    std::memset(p, '0', static_cast<std::size_t>(decimals));
    p += decimals;
  }
  return static_cast<std::size_t>(p - out);
}

// The exact value of a finite float of at least 2^-44 as the decimal digits[0..size) *
// 10^-scale, written from `digits`; the buffer leaves room before it for a carry.
struct exact_decimal {
  char buffer[fixed_buffer_size + 16];
  char* digits = buffer + 1;
  std::size_t size = 0;
  std::size_t scale = 0;  // digits after the point
};

void expand(uint32_t mantissa, int binary_exponent, exact_decimal& d) {
  uint128 n = 0;
  if (binary_exponent >= 0) {
    n = static_cast<uint128>(mantissa) << binary_exponent;
  } else {
    n = static_cast<uint128>(mantissa) * powers_of_five[static_cast<std::size_t>(-binary_exponent)];
    d.scale = static_cast<std::size_t>(-binary_exponent);
  }
  d.size = write_digits(n, d.digits);
}

// Keeps the first `kept` digits, rounded on the next one with a half going up; a carry out
// of the top becomes a new first digit.
void round_at(exact_decimal& d, std::size_t kept) {
  const bool up = d.digits[kept] >= '5';
  d.size = kept;
  if (up && increment(d.digits, d.size)) {
    *--d.digits = '1';
    ++d.size;
  }
}

// The first rounding: 16 significant digits, the rest become zeros.
void round_to_significant(exact_decimal& d) {
  if (d.size <= significant_digits) return;
  const std::size_t size = d.size;
  round_at(d, significant_digits);
  const std::size_t zeros = size - significant_digits;
  std::memset(d.digits + d.size, '0', zeros);
  d.size += zeros;
}

// The second rounding, to `places` digits after the point, with at least one before it.
void round_to_places(exact_decimal& d, std::size_t places) {
  if (d.size <= d.scale) {
    const std::size_t pad = d.scale + 1 - d.size;
    std::memmove(d.digits + pad, d.digits, d.size);
    std::memset(d.digits, '0', pad);
    d.size += pad;
  }
  if (d.scale > places) {
    round_at(d, d.size - (d.scale - places));
  } else {
    std::memset(d.digits + d.size, '0', places - d.scale);
    d.size += places - d.scale;
  }
  d.scale = places;
}

}  // namespace

std::size_t format_fixed_exact(float value, int decimals, char* out) {
  const auto bits = bits_as<uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const uint32_t exponent_field = (bits >> 23) & 0xff;
  const uint32_t fraction = bits & 0x7fffff;
  if (exponent_field == 0xff) {
    const std::string_view text = fraction != 0 ? "nan" : negative ? "-inf" : "inf";
    std::memcpy(out, text.data(), text.size());
    return text.size();
  }
  const bool is_zero = exponent_field == 0 && fraction == 0;
  // value = mantissa * 2^binary_exponent exactly.
  const uint32_t mantissa = fraction | (1u << 23);
  const int binary_exponent = static_cast<int>(exponent_field) - 150;
  // Below 2^-21 (subnormals included) a value prints as zero with at most six decimals
  // even after the rounding to 16 digits; it keeps its sign, being below zero when negative.
  if (is_zero || exponent_field == 0 || binary_exponent < -max_fraction_bits) {
    return write_zero(negative && !is_zero, decimals, out);
  }
  exact_decimal d;
  expand(mantissa, binary_exponent, d);
  round_to_significant(d);
  const auto places = static_cast<std::size_t>(decimals);
  round_to_places(d, places);

  char* p = out;
  if (negative) *p++ = '-';
  const std::size_t whole = d.size - places;
  std::memcpy(p, d.digits, whole);
  p += whole;
  if (places > 0) {
    *p++ = '.';
    std::memcpy(p, d.digits + whole, places);
    p += places;
  }
  return static_cast<std::size_t>(p - out);
}

// The common case in 64-bit integers. In units of the last printed digit the value is
// x = scaled * 2^shift, with scaled = mantissa * 5^decimals below 2^38 and shift =
// binary_exponent + decimals; x is shifted left, or shifted right and rounded on the bits
// shifted out, to the printed digits n. A left shift of more than 26 could pass 2^64; those
// values (2^49 / 10^decimals and more) and the infinities go to the exact printer.
//
// The first rounding, to 16 significant digits, cannot change the result on this path.
// Where it shifts left, x is an integer whose significant digits are those of
// mantissa * 2^binary_exponent (below 2^50, so at most 16 digits) or, for a negative
// binary_exponent, of mantissa * 5^-binary_exponent (below 2^38), followed by zeros: neither
// rounding changes it. Where it shifts right by s bits, x is below 2^38, and the second
// rounding turns only on whether x lies above, below or on a halfway point between two
// printed values. The first rounding keeps that: a halfway point has at most 13 digits, so
// the first rounding leaves one on it where it is and moves no value across one; and a
// value off it lies at least 2^-s = x / scaled > x * 2^-38 from it, while the first rounding
// moves x by at most x * 10^-15 / 2, so it cannot land a value on one.
std::size_t format_fixed(float value, int decimals, char* out) {
  const auto bits = bits_as<uint32_t>(value);
  const uint32_t exponent_field = (bits >> 23) & 0xff;
  const uint32_t fraction = bits & 0x7fffff;
  if (exponent_field == 0xff) return format_fixed_exact(value, decimals, out);
  const uint32_t mantissa = exponent_field != 0 ? fraction | (1u << 23) : fraction;
  const int binary_exponent = exponent_field != 0 ? static_cast<int>(exponent_field) - 150 : -149;
  const auto places = static_cast<std::size_t>(decimals);
  const uint64_t scaled = mantissa * static_cast<uint64_t>(powers_of_five[places]);
  const int shift = binary_exponent + decimals;

  uint64_t n = 0;
  if (shift >= 0) {
    if (shift > 26) return format_fixed_exact(value, decimals, out);
    n = scaled << shift;
  } else if (shift > -39) {
    const int right = -shift;
    const uint64_t half = uint64_t{1} << (right - 1);
    n = scaled >> right;
    // An exact half goes away from zero.
    if ((scaled & ((half << 1) - 1)) >= half) ++n;
  }
  // Otherwise scaled is below half a unit of the last printed digit: n stays 0.

  // The digits of n, at least one before the point, written from the right once the
  // length is known.
  const std::size_t count = digit_count(n);
  const bool sign = (bits >> 31) != 0 && (bits & 0x7fffffff) != 0;  // not for a negative zero
  const std::size_t length = (sign ? 1 : 0) + std::max(count, places + 1) + (places > 0 ? 1 : 0);
  char* p = out + length;
  if (places > 0) {
    std::size_t left = places;
    for (; left >= 2; left -= 2) {
      p -= 2;
      std::memcpy(p, &digit_pairs[2 * (n % 100)], 2);
      n /= 100;
    }
    if (left > 0) {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    *--p = '.';
  }
  for (; n >= 100; n /= 100) {
    p -= 2;
    std::memcpy(p, &digit_pairs[2 * (n % 100)], 2);
  }
  if (n >= 10) {
    p -= 2;
    std::memcpy(p, &digit_pairs[static_cast<std::size_t>(2 * n)], 2);
  } else {
    *--p = static_cast<char>('0' + n);
  }
  if (sign) *--p = '-';
  return length;
}

}  // namespace ovantic
