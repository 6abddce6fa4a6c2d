// The page's build, which no signal ends: nothing to hold back and nothing to clean up,
// since a run that does not commit its file leaves nothing behind by itself.
#include "disk/signal_cleanup.h"

namespace ovantic {

void ignore_output_signals() {}

cleanup_signals_held::cleanup_signals_held() {
  static_cast<void>(previous_);  // no signal mask to keep
}
cleanup_signals_held::~cleanup_signals_held() {
  static_cast<void>(previous_);  // nor one to restore
}

bool remove_on_signal(const std::string& /*path*/) {
  return true;
}

void release_on_signal() {}

}  // namespace ovantic
