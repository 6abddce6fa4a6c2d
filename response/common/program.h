// The companion's name, as its messages, its help and the command lines it writes give it.
#ifndef OVANTIC_RESPONSE_COMMON_PROGRAM_H_
#define OVANTIC_RESPONSE_COMMON_PROGRAM_H_

namespace ovantic {

inline constexpr const char* program_name = "ovantic-response";

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMON_PROGRAM_H_
