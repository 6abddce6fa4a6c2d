// Floating-point numbers to text and back, as the standard library's to_chars and from_chars
// give them: the shortest text that reads back as the value, fixed and scientific forms of
// a given precision, and the reading of a decimal number, correctly rounded.
//
// Every caller goes through these, so that a build whose library lacks the floating-point
// forms of to_chars and from_chars (the page's) writes and reads the same bytes with the C
// library's exact printf and strtod: `portable_*` below, which every build compiles and the
// tests hold against the standard library's.
#ifndef OVANTIC_SHELL_FLOAT_CHARS_H_
#define OVANTIC_SHELL_FLOAT_CHARS_H_

#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ovantic {

// The bits of a value of one type as a value of another of the same size.
template <typename to, typename from>
to bits_as(const from& value) {
  static_assert(sizeof(to) == sizeof(from) && std::is_trivially_copyable_v<from> &&
                std::is_trivially_copyable_v<to>);
  to out;
  std::memcpy(&out, &value, sizeof out);
  return out;
}

// The forms, each as std::to_chars with the same arguments gives it.
std::to_chars_result portable_shortest_chars(char* first, char* last, double value);
std::to_chars_result portable_shortest_chars(char* first, char* last, float value);
std::to_chars_result portable_chars(char* first, char* last, double value,
                                    std::chars_format format);
std::to_chars_result portable_chars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result portable_chars(char* first, char* last, double value, std::chars_format format,
                                    int precision);
// As std::from_chars of a double in the general format.
std::from_chars_result portable_from_chars(const char* first, const char* last, double& value);

#if defined(__EMSCRIPTEN__)
#define OVANTIC_CHARS(standard, portable) portable
#else
#define OVANTIC_CHARS(standard, portable) standard
#endif

template <typename number>
std::to_chars_result float_to_chars(char* first, char* last, number value) {
  return OVANTIC_CHARS(std::to_chars, portable_shortest_chars)(first, last, value);
}

template <typename number>
std::to_chars_result float_to_chars(char* first, char* last, number value,
                                    std::chars_format format) {
  return OVANTIC_CHARS(std::to_chars, portable_chars)(first, last, value, format);
}

inline std::to_chars_result float_to_chars(char* first, char* last, double value,
                                           std::chars_format format, int precision) {
  return OVANTIC_CHARS(std::to_chars, portable_chars)(first, last, value, format, precision);
}

inline std::from_chars_result float_from_chars(const char* first, const char* last, double& value) {
  return OVANTIC_CHARS(std::from_chars, portable_from_chars)(first, last, value);
}

#undef OVANTIC_CHARS

}  // namespace ovantic

#endif  // OVANTIC_SHELL_FLOAT_CHARS_H_
