// What `optimise` is asked: the search and the builder's bounds for the engine, and how the
// front ends show what it gives.
#ifndef OVANTIC_RESPONSE_COMMON_SEARCH_REQUEST_H_
#define OVANTIC_RESPONSE_COMMON_SEARCH_REQUEST_H_

#include <string>
#include <vector>

#include "engine/search_report.h"
#include "response/common/request.h"

namespace ovantic {

struct search_request {
  search_study asked;
  search_bounds bounds;
  std::string driver_name;         // from a driver file; may be empty
  std::vector<std::string> notes;  // what was made of the values given, in words
  output_format format = output_format::text;
  std::string svg_path;  // empty: no picture; "-": the picture alone on standard output
  display_units shown;
  // The options of the whole run as given that a design's own command line repeats (the
  // driver, the units, the build, the band top and the amplifier), each a word or a word
  // and its value.
  std::vector<std::string> run_words;
  // The --eq items as given, in the order of the study's chain, for a design's command line.
  std::vector<std::string> eq_words;
};

}  // namespace ovantic

#endif  // OVANTIC_RESPONSE_COMMON_SEARCH_REQUEST_H_
