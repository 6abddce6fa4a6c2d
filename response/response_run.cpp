#include "response/response_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

void checked_fd_sink::write(const char* data, std::size_t size) {
  if (!failed_ && !write_all(fd_, data, size)) failed_ = true;
}

void replace_file(const std::string& path, std::string_view data) {
  const auto fail = [&](int error) {
    return response_error{status_design_fault,
                          "cannot write '" + path + "': " + std::strerror(error)};
  };
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  // The file that standard output already writes (--svg /dev/stdout > file) gets the picture
  // through standard output, in order with the table, rather than being replaced under it.
  struct stat out {};
  if (exists && ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == existing.st_dev &&
      out.st_ino == existing.st_ino) {
    if (!write_all(STDOUT_FILENO, data.data(), data.size())) throw fail(errno);
    return;
  }
  // Anything but a regular file (a pipe, a terminal, a device such as /dev/stdout) is
  // written as it is: there is no half file to hide, and it must not be replaced.
  if (exists && !S_ISREG(existing.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw fail(errno);
    const bool ok = write_all(fd, data.data(), data.size());
    const int error = errno;
    if (::close(fd) != 0 && ok) throw fail(errno);
    if (!ok) throw fail(error);
    return;
  }
  // A link is followed, so that the file it names gets the picture and the link stays.
  std::string target = path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) throw fail(errno);
    target = resolved;
    std::free(resolved);
  }
  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  if (slash + 1 == target.size()) throw fail(EISDIR);
  // A short name of its own, so that a target whose name is as long as a name may be
  // still gets one beside it.
  std::string temporary = directory + ".ovantic-response-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw fail(errno);
  // mkstemp makes the file private: a file that is replaced keeps its permissions, a new
  // one gets those of any new file.
  mode_t mode = existing.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, data.data(), data.size());
  int error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) return;
  if (ok) error = errno;
  ::unlink(temporary.c_str());
  throw fail(error);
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
  if (!request.from && !request.to && !(from < to)) {
    // Only designs far outside any audible range get here; the user gave no range.
    throw response_error{status_design_fault,
                         "the designs give no range of frequencies to tabulate (from " + hz(from) +
                             " Hz to " + hz(to) + " Hz); give one with --from and --to"};
  }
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
