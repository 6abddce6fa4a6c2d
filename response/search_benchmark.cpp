// How fast the search is: the points of the circuit a second on one core (one box at one
// frequency each), and the time of a whole front at grids of 40 and 79 points, and of the
// report that works the front out again for each limit relaxed.
//
//   search_benchmark [REPEATS]   (default 20)
#include <time.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/sample_woofer.h"
#include "engine/search_report.h"

namespace {

using namespace ovantic;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The example driver of the README.
search_study woofer(int grid) {
  search_study s;
  s.driver = sample_woofer();
  s.grid = grid;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int repeats = 20;
  if (argc > 1) {
    const std::string_view text = argv[1];
    std::from_chars(text.data(), text.data() + text.size(), repeats);
  }
  if (repeats < 1) repeats = 1;

  // The kernel alone: 1,600 vented boxes at 290 frequencies, as a grid-40 front scans them.
  const driver_model d = circuit_driver(woofer(40).driver);
  std::vector<circuit_kernel> boxes;
  boxes.reserve(std::size_t{40} * 40);
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 40; ++j) {
      boxes.push_back(circuit_kernel::vented(d, {0.01 + 0.003 * i, 20.0 + 0.8 * j, 7.0}));
    }
  }
  std::vector<angular> frequencies;
  frequencies.reserve(290);
  for (int k = 0; k < 290; ++k) frequencies.emplace_back(200.0 * std::exp2(-k / 48.0));
  double sum = 0.0;
  const double start = cpu_seconds();
  for (int r = 0; r < repeats; ++r) {
    for (const circuit_kernel& box : boxes) {
      for (const angular& w : frequencies) sum += box.at(w).pressure;
    }
  }
  const double points = static_cast<double>(repeats) * static_cast<double>(boxes.size()) *
                        static_cast<double>(frequencies.size());
  std::printf("kernel: %.3g points a second (checksum %.6g)\n", points / (cpu_seconds() - start),
              sum);

  for (const int grid : {40, 79}) {
    const search_study s = woofer(grid);
    std::size_t front = 0;
    const double t0 = cpu_seconds();
    for (int r = 0; r < repeats; ++r) front = search(s).front.size();
    const double t1 = cpu_seconds();
    for (int r = 0; r < repeats; ++r) report_for(s, {});
    const double t2 = cpu_seconds();
    std::printf("grid %d: a front of %zu designs in %.1f ms; the whole report in %.1f ms\n", grid,
                front, (t1 - t0) / repeats * 1e3, (t2 - t1) / repeats * 1e3);
  }
}
