// The options of `optimise` read into a search: every value checked and held as the engine
// takes it.
#ifndef OVANTIC_RESPONSE_COMMAND_LINE_SEARCH_READING_H_
#define OVANTIC_RESPONSE_COMMAND_LINE_SEARCH_READING_H_

#include <string_view>

#include "response/command_line/typed_options.h"
#include "response/common/search_request.h"

namespace ovantic {

// Reads the typed options `o` of a command line whose one subcommand is optimise. Throws a
// usage error that names the option and the value for a value that is wrong, an option the
// search has no use for, and a driver without what the limits need.
search_request search_request_of(const typed_run& o);

// Whether `option`, one of the whole run's, is one whose figures the search does not use, and
// which it refuses.
bool unused_by_search(std::string_view option);

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMAND_LINE_SEARCH_READING_H_
