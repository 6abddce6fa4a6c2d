// What the companion's picture shows: for each design with a response, its level and its
// group delay and, where its driver's parameters allow, its limits, each in a panel of its
// own over the table's range.
#ifndef OVANTIC_RESPONSE_OUTPUT_PICTURE_H_
#define OVANTIC_RESPONSE_OUTPUT_PICTURE_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "acoustics/transfer.h"
#include "engine/design.h"
#include "response/common/request.h"

namespace ovantic {

// A design as the picture takes it: its legend, the design (without a response it has no
// curves) and its -3 dB point.
struct picture_design {
  std::string legend;
  const design* d;
  std::optional<double> minus_3db_hz;
};

// The SVG document of the designs from `from_hz` to `to_hz`, under `title`, with `panels`
// in their order; none: the level, the group delay and every limit panel that some design
// has data for. `drive` names the drive as given ("150 W (28.98 V)", "2.83 V"), which the
// limit panels are of. Throws a usage error for a panel asked for that no design has data
// for.
std::string picture_of(std::string_view title, std::string_view drive, double from_hz, double to_hz,
                       std::span<const picture_design> designs, std::span<const panel_kind> panels);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_OUTPUT_PICTURE_H_
