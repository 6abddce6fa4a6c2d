// The whole companion on given output streams: its command line read, its response written,
// every failure turned into one message and an exit status.
#ifndef OVANTIC_RESPONSE_COMPANION_H_
#define OVANTIC_RESPONSE_COMPANION_H_

namespace ovantic {

class byte_sink;

// Runs the companion with `argv` and yields its exit status: 0, 1 when a design's
// calculation failed or output could not be written, 2 for a usage error. Every failure
// gets one line on `errors`, but for standard output whose reader has gone (EPIPE): that
// ends the run with status 1 and no word, as a pipeline expects.
int run_companion(int argc, const char* const* argv, byte_sink& out, byte_sink& errors);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMPANION_H_
