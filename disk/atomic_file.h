// Writing a whole file so that no reader ever sees half of it, and only once the caller
// says so.
#ifndef OVANTIC_DISK_ATOMIC_FILE_H_
#define OVANTIC_DISK_ATOMIC_FILE_H_

#include <string>
#include <string_view>

namespace ovantic {

// The new content of a file, written under a temporary name in the file's directory and
// put in place by `commit`; a replacement that is not committed leaves nothing behind and
// the file as it was.
//
// A file replaced keeps its permissions; a link is followed to the file it names. A path
// that names no regular file (a pipe, a device such as /dev/stdout) is written as it is,
// when committed. The file that standard output already writes gets the data through
// standard output at once, in order with what else goes there.
class file_replacement {
 public:
  file_replacement() = default;
  file_replacement(const file_replacement&) = delete;
  file_replacement& operator=(const file_replacement&) = delete;
  ~file_replacement();

  // Writes `data` for `path` under its temporary name. Yields 0, or the errno of what
  // failed, with nothing left behind.
  int prepare(const std::string& path, std::string_view data);
  // Puts the prepared data in place. Yields 0 or the errno of what failed, with nothing
  // left behind and the file as it was.
  int commit();

 private:
  std::string target_;     // the file to replace, or to write as it is
  std::string temporary_;  // the new file beside it, while it waits
  std::string data_;       // what a pipe or device gets, while it waits
  bool in_place_ = false;
};

}  // namespace ovantic

#endif  // OVANTIC_DISK_ATOMIC_FILE_H_
