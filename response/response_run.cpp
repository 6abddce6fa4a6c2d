#include "response/response_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "response/response_plot.h"
#include "response/response_table.h"
#include "shell/number_format.h"

namespace ovantic {
namespace {

std::string fixed(float value, int decimals) {
  char text[fixed_buffer_size];
  return {text, format_fixed(value, decimals, text)};
}

std::string hz(double value) {
  std::string text;
  append_fixed(text, value, 2);
  return text;
}

response_error fault(std::size_t index, const std::string& what) {
  return {status_design_fault, "design " + std::to_string(index + 1) + ": " + what};
}

// Writes all of `data` to `fd`, going on after a partial write or an interruption.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void checked_fd_sink::write(const char* data, std::size_t size) {
  if (!failed_ && !write_all(fd_, data, size)) failed_ = true;
}

void replace_file(const std::string& path, std::string_view data) {
  const auto fail = [&](const std::string& reason) {
    return response_error{status_design_fault, "cannot write '" + path + "': " + reason};
  };
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) throw fail("no file name");
  std::string temporary = directory + "." + name + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) throw fail(std::strerror(errno));
  // mkstemp makes the file private; the picture gets the permissions of any new file.
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, data.data(), data.size());
  const int error = errno;
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return;
  const int reason = ok ? errno : error;
  unlink(temporary.c_str());
  throw fail(std::strerror(reason));
}

void write_response(const response_request& request, byte_sink& out) {
  const std::vector<response_design> designs = make_designs(request);

  std::vector<plot_curve> curves;
  double lowest = HUGE_VAL, highest = 0.0;
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const response_design& d = designs[i];
    curve_figures figures = read_curve(d.model);
    if (!figures.finite) throw fault(i, "its response is beyond the range of the arithmetic");
    lowest = std::min(lowest, d.f3_hz);
    if (figures.minus_3db_hz) lowest = std::min(lowest, *figures.minus_3db_hz);
    highest = std::max(highest, d.top_hz);
    curves.push_back({d.legend, d.model, figures});
  }

  // By default the whole roll-off and the pass band of every design.
  const double from = request.from ? static_cast<double>(*request.from) : lowest / 4.0;
  const double to = request.to ? static_cast<double>(*request.to) : highest * 8.0;
  if (!(from < to)) {
    throw response_error{status_usage, "the range from " + hz(from) + " Hz to " + hz(to) +
                                           " Hz is empty: --from must be below --to"};
  }
  const grid_range range = grid_for(from, to, request.points_per_octave);
  if (range.rows() > max_rows) {
    throw response_error{status_usage, "the range from " + hz(from) + " Hz to " + hz(to) +
                                           " Hz gives " + std::to_string(range.rows()) +
                                           " rows, more than " + std::to_string(max_rows)};
  }
  std::vector<high_pass> models;
  models.reserve(designs.size());
  for (const response_design& d : designs) models.push_back(d.model);
  if (const auto bad = find_non_finite(range, models)) {
    throw fault(bad->model, "its response is not finite at " + hz(bad->frequency_hz) + " Hz");
  }

  if (!request.svg_path.empty()) {
    const std::string title = std::string(request.kind == box_kind::closed ? "Closed" : "Vented") +
                              " box: Qts " + fixed(request.qts, 3) + ", Vas " +
                              fixed(request.vas, 2) + " cu ft, Fs " + fixed(request.fs, 2) + " Hz";
    replace_file(request.svg_path,
                 response_svg(title, grid_frequency(range.first, range.per_octave),
                              grid_frequency(range.last, range.per_octave), curves));
  }

  std::string head;
  for (const response_design& d : designs) head += d.report;
  for (std::size_t i = 0; i < curves.size(); ++i) head += curve_line(i + 1, curves[i].figures);
  out.write(head);
  write_table(range, models, out);
}

}  // namespace ovantic
