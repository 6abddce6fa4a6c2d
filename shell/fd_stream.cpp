#include "shell/fd_stream.h"

#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

namespace ovantic {
namespace {

// Waits until `fd` is ready for `events`, for ever when `timeout_ms` is -1; yields whether
// it is. A descriptor that cannot be polled is not ready.
bool poll_ready(int fd, short events, int timeout_ms) {
  pollfd ready{fd, events, 0};
  for (;;) {
    const int got = ::poll(&ready, 1, timeout_ms);
    if (got >= 0) return got > 0;
    if (errno != EINTR) return false;
  }
}

bool must_wait(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

std::size_t fd_source::read(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    if (must_wait(errno) && poll_ready(fd_, POLLIN, -1)) continue;
    // A read error ends the input like its end does.
    return 0;
  }
}

bool fd_source::ready() {
  // The end of a pipe (POLLHUP) counts too: the read yields at once.
  return poll_ready(fd_, POLLIN, 0);
}

void fd_source::give_back(std::size_t unread) {
  // Fails harmlessly on a pipe or a terminal, which cannot be put back.
  if (unread > 0) ::lseek(fd_, -static_cast<off_t>(unread), SEEK_CUR);
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put <= 0) {
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && must_wait(errno) && poll_ready(fd, POLLOUT, -1)) continue;
      if (put == 0) errno = EIO;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

void fd_sink::write(const char* data, std::size_t size) {
  // A closed pipe or a full disk: the output is lost, the writer goes on.
  if (error_ == 0 && !write_all(fd_, data, size)) error_ = errno != 0 ? errno : EIO;
}

}  // namespace ovantic
