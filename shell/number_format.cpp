#include "shell/number_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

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

constexpr uint64_t ten_to_19 = 10'000'000'000'000'000'000ULL;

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

}  // namespace

std::size_t format_fixed(float value, int decimals, char* out) {
  const auto bits = std::bit_cast<uint32_t>(value);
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

  // The exact value as digits[0..size) * 10^-scale.
  uint128 n = 0;
  int scale = 0;
  if (binary_exponent >= 0) {
    n = static_cast<uint128>(mantissa) << binary_exponent;
  } else {
    n = static_cast<uint128>(mantissa) * powers_of_five[static_cast<std::size_t>(-binary_exponent)];
    scale = -binary_exponent;
  }
  // One place in front for a carry, then up to 40 digits, then padding zeros.
  char buffer[fixed_buffer_size + 16];
  char* digits = buffer + 1;
  std::size_t size = write_digits(n, digits);

  // First rounding: keep 16 significant digits, the rest become zeros.
  if (size > significant_digits) {
    const bool up = digits[significant_digits] >= '5';
    std::memset(digits + significant_digits, '0', size - significant_digits);
    if (up && increment(digits, significant_digits)) {
      *--digits = '1';
      ++size;
    }
  }
  // At least one digit before the point.
  const auto fraction_places = static_cast<std::size_t>(scale);
  if (size <= fraction_places) {
    const std::size_t pad = fraction_places + 1 - size;
    std::memmove(digits + pad, digits, size);
    std::memset(digits, '0', pad);
    size += pad;
  }
  // Second rounding: to the last printed digit, an exact half away from zero.
  const auto wanted_places = static_cast<std::size_t>(decimals);
  if (fraction_places > wanted_places) {
    const std::size_t kept = size - (fraction_places - wanted_places);
    const bool up = digits[kept] >= '5';
    size = kept;
    if (up && increment(digits, size)) {
      *--digits = '1';
      ++size;
    }
  } else {
    std::memset(digits + size, '0', wanted_places - fraction_places);
    size += wanted_places - fraction_places;
  }

  char* p = out;
  if (negative) *p++ = '-';
  const std::size_t whole = size - wanted_places;
  std::memcpy(p, digits, whole);
  p += whole;
  if (wanted_places > 0) {
    *p++ = '.';
    std::memcpy(p, digits + whole, wanted_places);
    p += wanted_places;
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace ovantic
