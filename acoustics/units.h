// The units that the physics converts from and the constants of the air it works in.
//
// Everything inside the physics is SI; these are the factors from the units that builders
// and the conversation use.
#ifndef OVANTIC_ACOUSTICS_UNITS_H_
#define OVANTIC_ACOUSTICS_UNITS_H_

namespace ovantic {

inline constexpr double cubic_metres_per_cubic_foot = 0.028316846592;
inline constexpr double metres_per_inch = 0.0254;

// The speed of sound in air at room temperature, m/s.
inline constexpr double speed_of_sound = 343.0;

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_UNITS_H_
