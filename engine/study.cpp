/*
 * Widens the conversation's Qts, Vas and Fs to doubles, with Vas turned into cubic metres.
 */
#include "engine/study.h"

namespace ovantic {

small_signal small_signal_of(const study_driver& driver) {
  const driver_params& d = driver.conversation;
  return {static_cast<double>(d.qts), static_cast<double>(d.vas) * cubic_metres_per_cubic_foot,
          static_cast<double>(d.fs)};
}

}  // namespace ovantic
