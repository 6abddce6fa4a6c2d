// The units that the physics converts from and the constants of the air it works in.
//
// Everything inside the physics is SI; these are the factors from the units that builders
// and the conversation use.
#ifndef OVANTIC_ACOUSTICS_UNITS_H_
#define OVANTIC_ACOUSTICS_UNITS_H_

namespace ovantic {

inline constexpr double cubic_metres_per_cubic_foot = 0.028316846592;
inline constexpr double metres_per_inch = 0.0254;

// The air: its density (kg/m^3) and the speed of sound in it (m/s), at room temperature.
inline constexpr double air_density = 1.204;
inline constexpr double speed_of_sound = 343.0;

// Levels are read at this distance (m) from a box radiating into half space, in decibels
// above the reference pressure (Pa).
inline constexpr double listening_distance = 1.0;
inline constexpr double reference_pressure = 20e-6;

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_UNITS_H_
