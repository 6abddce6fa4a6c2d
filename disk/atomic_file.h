// Writing a whole file so that no reader ever sees half of it, and only once the caller
// says so.
#ifndef OVANTIC_DISK_ATOMIC_FILE_H_
#define OVANTIC_DISK_ATOMIC_FILE_H_

#include <string>
#include <string_view>

namespace ovantic {

// Why a file could not be written: the errno of what failed, and the directory when it was
// the directory that would not take the new file (no permission, a read-only file system).
struct file_error {
  int error = 0;          // 0: nothing failed
  std::string directory;  // as the path names it; "." for the working directory
  explicit operator bool() const { return error != 0; }
};

// The new content of a file, written under a temporary name in the file's directory and
// put in place by `commit`; a replacement that is not committed leaves nothing behind and
// the file as it was, also when a signal such as SIGINT, SIGTERM or SIGHUP ends the program
// meanwhile.
//
// The path is taken as the shell's `>` takes it: a file that may not be written is refused,
// a link is followed to the file it names, which is made when it is missing. A file
// replaced keeps its permissions and, where the user may give them, its owner and group;
// another name (a hard link) of the old file keeps the old content. A path that names no
// regular file (a pipe, a device such as /dev/stdout) is written as it is, when committed.
// The file that standard output already writes gets the data through standard output at
// once, in order with what else goes there.
class file_replacement {
 public:
  file_replacement() = default;
  file_replacement(const file_replacement&) = delete;
  file_replacement& operator=(const file_replacement&) = delete;
  ~file_replacement();

  // Writes `data` for `path` under its temporary name. Yields no error, or what failed,
  // with nothing left behind.
  file_error prepare(const std::string& path, std::string_view data);
  // Puts the prepared data in place. Yields no error, or what failed, with nothing left
  // behind and the file as it was.
  file_error commit();

 private:
  std::string target_;     // the file to replace, or to write as it is
  std::string temporary_;  // the new file beside it, while it waits
  std::string data_;       // what a pipe or device gets, while it waits
  bool in_place_ = false;
};

// Whether `a` and `b` name one existing file, by whatever names (a link, another path):
// so that an output does not overwrite one of the run's inputs.
bool same_file(const std::string& a, const std::string& b);

}  // namespace ovantic

#endif  // OVANTIC_DISK_ATOMIC_FILE_H_
