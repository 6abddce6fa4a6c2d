// The whole companion on given output streams: its command line read, its response written,
// every failure turned into one message and an exit status.
#ifndef OVANTIC_RESPONSE_COMPANION_H_
#define OVANTIC_RESPONSE_COMPANION_H_

namespace ovantic {

class fd_sink;

// Runs the companion with `argv` and yields its exit status: 0, 1 when a design's
// calculation failed or output could not be written, 2 for a usage error.
int run_companion(int argc, const char* const* argv, fd_sink& out, fd_sink& errors);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMPANION_H_
