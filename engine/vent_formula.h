// The one door to the conversation's vent formula: the length of a vent for its diameter,
// and the formula turned round, the narrowest vent that has a length at all.
#ifndef OVANTIC_ENGINE_VENT_FORMULA_H_
#define OVANTIC_ENGINE_VENT_FORMULA_H_

namespace ovantic {

// The length (inches) of each of `count` round vents of `diameter_in` inches that tune a box
// of `vb` cu ft to `fb` Hz, by the conversation's formula and in its 32-bit figures; zero or
// below where the vent is too narrow. Throws arithmetic_fault where the formula meets one.
float vent_length_in(float vb, float fb, float diameter_in, int count);

// The same in metres for a vent of `diameter` metres, rounded to the conversation's inches
// on the way in; infinite (a vent that fits nowhere) where the formula gives no length above
// zero or meets an arithmetic fault.
double vent_length(float vb, float fb, double diameter, int count);

// The narrowest diameter (m) whose length is above zero, a hair above where the formula's
// length is zero: the formula's end correction equals its tuning term there.
double narrowest_vent(float vb, float fb, int count);

}  // namespace ovantic

#endif  // OVANTIC_ENGINE_VENT_FORMULA_H_
