// The units that the physics converts from and the constants of the air it works in.
//
// Everything inside the physics is SI; these are the factors from the units that builders
// and the conversation use.
#ifndef OVANTIC_ACOUSTICS_UNITS_H_
#define OVANTIC_ACOUSTICS_UNITS_H_

namespace ovantic {

// By definition: 1 in = 0.0254 m, so 1 in² = 0.00064516 m², and 1 ft = 0.3048 m, so
// 1 ft³ = 0.028316846592 m³.
inline constexpr double metres_per_inch = 0.0254;
inline constexpr double square_metres_per_square_inch = 0.00064516;
inline constexpr double cubic_metres_per_cubic_foot = 0.028316846592;
inline constexpr double metres_per_millimetre = 0.001;
inline constexpr double metres_per_centimetre = 0.01;
inline constexpr double square_metres_per_square_centimetre = 0.0001;
inline constexpr double cubic_metres_per_litre = 0.001;
inline constexpr double henries_per_millihenry = 0.001;
inline constexpr double henries_per_microhenry = 0.000001;
inline constexpr double kilograms_per_gram = 0.001;

// The air: its density (kg/m^3) and the speed of sound in it (m/s), at room temperature.
inline constexpr double air_density = 1.204;
inline constexpr double speed_of_sound = 343.0;

// Levels are read at this distance (m) from a box radiating into half space, in decibels
// above the reference pressure (Pa).
inline constexpr double listening_distance = 1.0;
inline constexpr double reference_pressure = 20e-6;

}  // namespace ovantic

#endif  // OVANTIC_ACOUSTICS_UNITS_H_
