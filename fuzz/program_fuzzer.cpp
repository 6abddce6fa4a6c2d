// Runs the whole program on the fuzzer's bytes as its standard input, to its end.
//
// Each input is run twice: once read in whole blocks with output collected, once read a
// few bytes at a time with every text handed over at once, as on a terminal. Both runs
// must give the same output (but for the line end that a terminal gets when the input
// ends), error output and exit status, and the status must be one the program can end with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "shell/byte_stream.h"
#include "shell/program.h"
#include "shell/program_end.h"

namespace {

struct run_result {
  std::string out;
  std::string err;
  int status;
};

run_result run(std::string_view input, std::size_t chunk, bool interactive) {
  ovantic::memory_source in(input, chunk);
  ovantic::string_sink out, errors;
  const int status = ovantic::run_program(in, out, errors, interactive);
  return {std::move(out.text), std::move(errors.text), status};
}

bool is_exit_status(int status) {
  using namespace ovantic;
  return status == exit_ended_by_user || status == exit_halted || status == exit_input_ended ||
         status == exit_invalid_operation || status == exit_division_by_zero ||
         status == exit_overflow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const run_result whole = run(input, 1 << 16, false);
  // 1 to 7 bytes per read, so that replies straddle the ends of the reads.
  const run_result pieces = run(input, 1 + size % 7, true);
  if (!is_exit_status(whole.status)) std::abort();
  // At a terminal the end of input gets one line end more, and nothing else differs.
  const bool same_out = pieces.out == whole.out || ((whole.status == 0 || whole.status == 1) &&
                                                    pieces.out == whole.out + "\n");
  if (whole.status != pieces.status || !same_out || whole.err != pieces.err) std::abort();
  return 0;
}
