// One run of the companion after its command line is read: the engine works out the study,
// then the output is written in the asked format, and the picture put in place.
#ifndef OVANTIC_RESPONSE_RUN_H_
#define OVANTIC_RESPONSE_RUN_H_

#include "response/common/request.h"

namespace ovantic {

class byte_sink;

// Works out everything the request asks for, then writes the output in the request's format
// to `out` (warnings that have no place there to `errors`), then puts the picture in place
// (when asked for; "-": the picture alone to `out`). Nothing is written before every check
// has passed: a response_error for a request leaves `out` and the picture's file untouched.
// When `out` fails, the picture's file is left as it was and a design fault says so.
void write_response(const response_request& request, byte_sink& out, byte_sink& errors);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_RUN_H_
