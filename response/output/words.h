// The companion's words for what the engine works out: a design's name, its legend and its
// report as the conversation prints it, its warnings, and the messages of a study that
// cannot be worked out.
#ifndef OVANTIC_RESPONSE_OUTPUT_WORDS_H_
#define OVANTIC_RESPONSE_OUTPUT_WORDS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "acoustics/alignments.h"
#include "acoustics/limits.h"
#include "engine/design.h"
#include "engine/problems.h"
#include "engine/study.h"
#include "response/common/request.h"

namespace ovantic {

// "design 2".
std::string design_name(std::size_t number);

// An alignment's name as tables write it: "B4", "SBB4".
std::string upper_name(alignment a);

// The design by its kind, volume (in the system's unit), tuning, Ql and fill: "closed, Vb
// 0.33 cu ft, Qtc 1.000, Fc 79.37 Hz, unfilled", "vented QB3, Vb 30.99 L, Fb 33.85 Hz as
// built, Ql 7.00".
std::string legend_of(const design& d, unit_system system);

// The design's '# ' lines: its title, then the conversation's report lines, and what the
// companion adds to them (an alignment's figures, a tuning that replaces the formulas').
std::string report_of(const design& d, const study_driver& driver, unit_system system);

// A warning in words, without "warning: design N: ", in the request's units; where it doubts
// a number given bare, what that number was taken as and how to write what was probably
// meant.
std::string warning_text(const design_warning& w, const response_request& request);

// A volume in cubic feet and litres, the system's first: "1.09 cu ft (30.99 L)" or
// "30.99 L (1.09 cu ft)".
std::string volume_text(double cubic_metres, unit_system system);

// A vent's diameter or length in the system's unit, the conversation's inches as it holds
// them or millimetres: "2.00 in", "50.8 mm".
std::string vent_length_text(float inches, unit_system system);

// A length of the build in its unit, with inches alongside where inches were given:
// "378.2 mm", "30.00 cm (11.81 in)".
std::string length_text(double metres, const display_units& display);

// The digits after the point of a length shown in `u`: a tenth of a millimetre or better.
int length_decimals(unit u);

// A length (m) rounded up to the last digit it is shown with in `u`, so that what is shown
// is enough: a depth to make.
double rounded_up(double metres, unit u);

// A length (m) rounded down to the last digit it is shown with in `u`: the widest vent that
// fits, so that the diameter as printed fits too.
double rounded_down(double metres, unit u);

// A study that cannot be worked out: the message, without the program's name, and the exit
// status (a usage error for what the study asks for, a design fault for what the arithmetic
// cannot do).
struct failure_message {
  int status;
  std::string text;
};
failure_message message_of(const study_failure& failure, const response_request& request);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_WORDS_H_
