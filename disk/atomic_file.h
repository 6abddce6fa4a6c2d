// Writing a whole file so that no reader ever sees half of it.
#ifndef OVANTIC_DISK_ATOMIC_FILE_H_
#define OVANTIC_DISK_ATOMIC_FILE_H_

#include <string>
#include <string_view>

namespace ovantic {

// Replaces the file at `path` with `data`: written under a temporary name in the same
// directory and renamed over it; a file replaced keeps its permissions. A link is followed
// to the file it names. A path that names no regular file (a pipe, a device such as
// /dev/stdout) is written as it is; the file that standard output already writes gets the
// data through standard output, in order with what else goes there. Yields 0, or the errno
// of what failed, with nothing left behind.
int replace_file(const std::string& path, std::string_view data);

}  // namespace ovantic

#endif  // OVANTIC_DISK_ATOMIC_FILE_H_
