// One run of `optimise` after its command line is read: the engine searches and reports,
// then the output is written in the asked format, and the picture put in place.
#ifndef OVANTIC_RESPONSE_SEARCH_RUN_H_
#define OVANTIC_RESPONSE_SEARCH_RUN_H_

#include "response/common/search_request.h"

namespace ovantic {

class byte_sink;

// Works out the search the request asks for, then writes the output in its format to `out`
// (its notes to `errors` where the format has no place for them), then puts the picture in
// place (when asked for; "-": the picture alone to `out`). When `out` fails, the picture's
// file is left as it was and a design fault says so.
void write_search(const search_request& request, byte_sink& out, byte_sink& errors);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_SEARCH_RUN_H_
