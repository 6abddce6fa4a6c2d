#include "disk/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "shell/byte_stream.h"

namespace ovantic {
namespace {

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all of `data` to the file that is there, opened as it is; yields 0 or the errno.
int write_in_place(const std::string& path, std::string_view data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const bool ok = write_all(fd, data.data(), data.size());
  const int error = errno;
  if (::close(fd) != 0 && ok) return errno;
  return ok ? 0 : error;
}

// The file that a link at `path` names, or `path` itself; empty with `error` set when the
// link cannot be followed.
std::string followed(const std::string& path, int& error) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    error = errno;
    return {};
  }
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// The permissions of the new file: those of the file it replaces, or those of any new file.
mode_t new_mode(bool exists, const struct stat& existing) {
  if (exists) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes `data` to a new file beside `target` under `temporary`; yields 0 or the errno, with
// no file left behind on a failure.
int write_beside(const std::string& target, std::string_view data, mode_t mode,
                 std::string& temporary) {
  const std::size_t slash = target.rfind('/');
  if (slash != std::string::npos && slash + 1 == target.size()) return EISDIR;
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  // A short name of its own, so that a target whose name is as long as a name may be
  // still gets one beside it.
  temporary = directory + ".ovantic-response-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    temporary.clear();
    return errno;
  }
  // mkstemp makes the file private; it gets the permissions it is to have.
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, data.data(), data.size());
  int error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (ok) return 0;
  ::unlink(temporary.c_str());
  temporary.clear();
  return error;
}

}  // namespace

file_replacement::~file_replacement() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

int file_replacement::prepare(const std::string& path, std::string_view data) {
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  struct stat out {};
  if (exists && ::fstat(STDOUT_FILENO, &out) == 0 && same_file(out, existing)) {
    return write_all(STDOUT_FILENO, data.data(), data.size()) ? 0 : errno;
  }
  // There is no half file to hide in a pipe, a terminal or a device, and it must not be
  // replaced.
  if (exists && !S_ISREG(existing.st_mode)) {
    target_ = path;
    data_ = data;
    in_place_ = true;
    return 0;
  }
  int error = 0;
  target_ = followed(path, error);
  if (error != 0) return error;
  return write_beside(target_, data, new_mode(exists, existing), temporary_);
}

int file_replacement::commit() {
  if (in_place_) {
    in_place_ = false;
    return write_in_place(target_, data_);
  }
  if (temporary_.empty()) return 0;
  const int error = std::rename(temporary_.c_str(), target_.c_str()) == 0 ? 0 : errno;
  if (error != 0) ::unlink(temporary_.c_str());
  temporary_.clear();
  return error;
}

}  // namespace ovantic
