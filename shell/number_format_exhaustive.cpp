// Checks format_fixed against format_fixed_exact for every one of the 2^32 floats, which
// takes minutes, so it is no unit test: it is built and run on demand.
//
//   number_format_exhaustive [DECIMALS...]   (default: 0 to max_decimals)
//
// Runs on up to 8 threads; prints the first values that differ and exits with status 1 if
// any does.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/float_chars.h"
#include "shell/number_format.h"

namespace {

constexpr uint64_t all_floats = uint64_t{1} << 32;
// The threads take the floats a chunk at a time, since the exact printer's cost varies
// much with the exponent.
constexpr uint64_t chunk_size = uint64_t{1} << 20;

std::atomic<uint64_t> next_chunk{0};
std::atomic<uint64_t> differences{0};
std::mutex report_mutex;

// Compares the two printers on the floats of the chunks that this thread takes.
void check_chunks(int decimals) {
  char fast[ovantic::fixed_buffer_size];
  char exact[ovantic::fixed_buffer_size];
  for (uint64_t first = next_chunk.fetch_add(1) * chunk_size; first < all_floats;
       first = next_chunk.fetch_add(1) * chunk_size) {
    for (uint64_t bits = first; bits < first + chunk_size; ++bits) {
      const auto value = ovantic::bits_as<float>(static_cast<uint32_t>(bits));
      const std::size_t fast_size = ovantic::format_fixed(value, decimals, fast);
      const std::size_t exact_size = ovantic::format_fixed_exact(value, decimals, exact);
      if (fast_size == exact_size && std::memcmp(fast, exact, fast_size) == 0) continue;
      if (differences.fetch_add(1) < 20) {
        const std::lock_guard<std::mutex> lock(report_mutex);
        std::printf("%08llx with %d: %.*s, exact %.*s\n", static_cast<unsigned long long>(bits),
                    decimals, static_cast<int>(fast_size), fast, static_cast<int>(exact_size),
                    exact);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> all_decimals;
  for (int i = 1; i < argc; ++i) {
    const int decimals = std::atoi(argv[i]);
    if (decimals < 0 || decimals > ovantic::max_decimals) {
      std::fprintf(stderr, "decimals must be 0 to %d\n", ovantic::max_decimals);
      return 2;
    }
    all_decimals.push_back(decimals);
  }
  if (all_decimals.empty()) {
    for (int decimals = 0; decimals <= ovantic::max_decimals; ++decimals) {
      all_decimals.push_back(decimals);
    }
  }
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  for (const int decimals : all_decimals) {
    const uint64_t before = differences.load();
    next_chunk = 0;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(check_chunks, decimals);
    for (auto& worker : workers) worker.join();
    std::printf("%d decimals: %llu floats differ\n", decimals,
                static_cast<unsigned long long>(differences.load() - before));
    std::fflush(stdout);
  }
  return differences.load() == 0 ? 0 : 1;
}
