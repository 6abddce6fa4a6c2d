// The options of a command line read into a request: every value checked and held as the
// run needs it.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_REQUEST_READING_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_REQUEST_READING_H_

#include "response/command_line/typed_options.h"
#include "response/common/request.h"

namespace ovantic {

// Reads the typed options `o` into a request. Throws a usage error that names the option and the
// value for a value that is wrong, and for options that contradict each other.
response_request request_of(const typed_run& o);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_REQUEST_READING_H_
