#include "disk/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "disk/signal_cleanup.h"
#include "shell/fd_stream.h"

namespace ovantic {
namespace {

// As many links in a row as the system follows before it gives up with ELOOP.
constexpr int most_links = 40;

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool is_standard_output(const struct stat& file) {
  struct stat out {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && same_file(out, file);
}

// Writes all of `data` to the file that is there, opened as it is; yields 0 or the errno.
int write_in_place(const std::string& path, std::string_view data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  const bool ok = write_all(fd, data.data(), data.size());
  const int error = errno;
  if (::close(fd) != 0 && ok) return errno;
  return ok ? 0 : error;
}

// The directory part of `path` with its slash ("dir/"), or "" for a bare name.
std::string directory_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The text of the link at `path`; empty with `error` set when it cannot be read.
std::string link_text(const std::string& path, int& error) {
  char text[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
  if (length < 0 || static_cast<std::size_t>(length) == sizeof text) {
    error = length < 0 ? errno : ENAMETOOLONG;
    return {};
  }
  return {text, static_cast<std::size_t>(length)};
}

// The file that `path` names once the links at its end are followed, as a write through the
// path would follow them: a link to a missing file names the file that the write makes.
// Empty with `error` set for a link that cannot be read or a chain of links that does not
// end (ELOOP).
std::string followed(const std::string& path, int& error) {
  std::string current = path;
  for (int links = 0; links <= most_links; ++links) {
    struct stat entry {};
    if (::lstat(current.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return current;
    const std::string text = link_text(current, error);
    if (error != 0) return {};
    // A relative link is read from the directory that holds it.
    if (!text.empty() && text.front() == '/') {
      current = text;
    } else {
      current = directory_part(current).append(text);
    }
  }
  error = ELOOP;
  return {};
}

// 0 when the file that is there may be written, as the shell's `>` would open it, or the
// errno of why not (a file without write permission, a read-only file system).
int writable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// The permissions of the new file: those of the file it replaces, or those of any new file.
mode_t new_mode(const struct stat* existing) {
  if (existing != nullptr) return existing->st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Gives the new file the owner and group of the file it replaces, as far as the user may
// (anyone may keep the owner that is theirs and a group that they belong to), then its
// permissions, which a change of owner could have cut.
int take_over(int fd, const struct stat* existing) {
  // Another user's file keeps at least its group, where the user may give that; otherwise
  // the new file is the user's own, as any file they make.
  if (existing != nullptr && ::fchown(fd, existing->st_uid, existing->st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid) != 0) {
    errno = 0;
  }
  return ::fchmod(fd, new_mode(existing)) == 0 ? 0 : errno;
}

// Makes the temporary file in `directory` ("" or "dir/") under a short name of its own, so
// that a target whose name is as long as a name may be still gets one beside it, and holds
// it for removal on a signal; yields its descriptor, or -1 with errno set.
int make_temporary(const std::string& directory, std::string& temporary) {
  const cleanup_signals_held held;
  temporary = directory + ".ovantic-response-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd >= 0 && !remove_on_signal(temporary)) {
    ::unlink(temporary.c_str());
    ::close(fd);
    errno = ENAMETOOLONG;
    return -1;
  }
  return fd;
}

// Removes the temporary file and lets go of it.
void discard(std::string& temporary) {
  const cleanup_signals_held held;
  ::unlink(temporary.c_str());
  release_on_signal();
  temporary.clear();
}

// The directory that would not take the new file, as a message names it, when `error`
// says that it was the directory.
std::string refusing_directory(const std::string& directory, int error) {
  if (error != EACCES && error != EPERM && error != EROFS) return {};
  if (directory.empty()) return ".";
  return directory.size() == 1 ? directory : directory.substr(0, directory.size() - 1);
}

// Writes `data` to a new file beside `target` under `temporary`, with the permissions and
// owner of `existing` when that is given; no file is left behind on a failure.
file_error write_beside(const std::string& target, std::string_view data,
                        const struct stat* existing, std::string& temporary) {
  if (!target.empty() && target.back() == '/') return {EISDIR, {}};
  const std::string directory = directory_part(target);
  const int fd = make_temporary(directory, temporary);
  if (fd < 0) {
    const int error = errno;
    temporary.clear();
    return {error, refusing_directory(directory, error)};
  }
  int error = take_over(fd, existing);
  if (error == 0 && !write_all(fd, data.data(), data.size())) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) discard(temporary);
  return {error, {}};
}

}  // namespace

file_replacement::~file_replacement() {
  if (!temporary_.empty()) discard(temporary_);
}

file_error file_replacement::prepare(const std::string& path, std::string_view data) {
  // What the path names, every link followed by the system: the links of /dev/stdout and
  // /proc/self/fd lead to pipes and sockets that have no name to follow by hand.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    if (is_standard_output(named)) {
      return {write_all(STDOUT_FILENO, data.data(), data.size()) ? 0 : errno, {}};
    }
    if (S_ISDIR(named.st_mode)) return {EISDIR, {}};
    // There is no half file to hide in a pipe, a terminal or a device, and it must not be
    // replaced.
    target_ = path;
    data_ = data;
    in_place_ = true;
    return {};
  }
  int error = 0;
  const std::string target = followed(path, error);
  if (error != 0) return {error, {}};
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return {errno, {}};
  if (exists && is_standard_output(existing)) {
    return {write_all(STDOUT_FILENO, data.data(), data.size()) ? 0 : errno, {}};
  }
  if (exists) {
    if (const int refused = writable(target); refused != 0) return {refused, {}};
  }
  target_ = target;
  return write_beside(target_, data, exists ? &existing : nullptr, temporary_);
}

file_error file_replacement::commit() {
  if (in_place_) {
    in_place_ = false;
    return {write_in_place(target_, data_), {}};
  }
  if (temporary_.empty()) return {};
  const cleanup_signals_held held;
  const int error = std::rename(temporary_.c_str(), target_.c_str()) == 0 ? 0 : errno;
  if (error != 0) ::unlink(temporary_.c_str());
  release_on_signal();
  temporary_.clear();
  return {error, {}};
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace ovantic
