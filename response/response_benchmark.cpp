// How much CPU one table costs, worked out and written (to a sink that drops it): 10 designs
// at 24 points per octave over 10 octaves, for closed and for vented boxes; and 16 vented
// designs with every limit column at 96 points per octave from 10 Hz to 1 kHz.
//
//   response_benchmark [REPEATS]   (default 2000)
#include <time.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "response/run.h"
#include "shell/byte_stream.h"

namespace {

using namespace ovantic;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A sink that counts the bytes, so that the writing cannot be left out.
class counting_sink final : public byte_sink {
 public:
  using byte_sink::write;
  void write(const char*, std::size_t size) override { bytes += size; }
  std::size_t bytes = 0;
};

void measure(const char* name, const response_request& request, int repeats) {
  counting_sink out;
  write_response(request, out, out);  // warm-up, and the size of one table
  const std::size_t table_bytes = out.bytes;
  const double start = cpu_seconds();
  for (int i = 0; i < repeats; ++i) write_response(request, out, out);
  const double per_table = (cpu_seconds() - start) / repeats;
  std::printf("%s: %zu bytes per table, %.1f microseconds of CPU per table\n", name, table_bytes,
              per_table * 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  int repeats = 2000;
  if (argc > 1) {
    const std::string_view text = argv[1];
    std::from_chars(text.data(), text.data() + text.size(), repeats);
  }
  if (repeats < 1) repeats = 1;

  // Ten designs a table, the driver and its range the same as every run of its kind.
  const auto request = [](box_kind kind, float qts, float vas, float fs, double from) {
    response_request r;
    study& s = r.asked;
    s.groups.push_back({});
    s.groups[0].kind = kind;
    s.driver.conversation.qts = qts;
    s.driver.conversation.vas = vas;
    s.driver.conversation.fs = fs;
    s.range.from = from;
    s.range.to = from * 1024.0;  // 10 octaves: 241 rows
    return r;
  };
  response_request closed = request(box_kind::closed, 0.35f, 3.0f, 25.0f, 20.0);
  for (int i = 0; i < 10; ++i) {
    closed.asked.groups[0].designs.push_back({design_by::qtc, 0.5f + 0.1f * static_cast<float>(i)});
  }
  response_request vented = request(box_kind::vented, 0.4f, 2.0f, 30.0f, 10.0);
  for (int i = 0; i < 10; ++i) {
    vented.asked.groups[0].designs.push_back(
        {design_by::volume, 1.0f + 0.5f * static_cast<float>(i)});
  }

  // A driver with every parameter, in 16 vented boxes with a vent each.
  response_request limits = request(box_kind::vented, 0.38f, 1.48f, 32.0f, 10.0);
  study_driver& driver = limits.asked.driver;
  limits.asked.range.to = 1000.0;
  limits.asked.range.points_per_octave = 96;
  driver.qes = 0.42;
  driver.qms = 4.0;
  driver.re = 5.6;
  driver.sd = 0.022;
  driver.xmax = 0.006;
  driver.pe = 80.0;
  driver.le = 0.0009;
  limits.asked.groups[0].vents.diameter_in = 2.0f;
  limits.limits_asked = true;
  for (int i = 0; i < 16; ++i) {
    limits.asked.groups[0].designs.push_back(
        {design_by::volume, 0.8f + 0.2f * static_cast<float>(i)});
  }

  std::printf("10 designs, 24 points per octave, 10 octaves (241 rows), %d repeats\n", repeats);
  measure("closed", closed, repeats);
  measure("vented", vented, repeats);
  std::printf("16 vented designs with every limit column, 96 points per octave, 10 Hz to 1 kHz\n");
  measure("limits", limits, std::max(1, repeats / 10));
  return 0;
}
