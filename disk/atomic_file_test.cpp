// A file put in place whole: the permissions it ends with, whether it replaces a file or is
// new, and nothing left beside it when the rename that puts it in place fails.
#include "disk/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_files.h"

namespace ovantic {
namespace {

namespace fs = std::filesystem;
using ovantic::testing::read_file;
using ovantic::testing::scratch_dir;

mode_t mode_of(const fs::path& path) {
  struct stat s {};
  EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
  return s.st_mode & 07777;
}

// The process's umask for one scope.
struct umask_for_scope {
  mode_t previous;
  explicit umask_for_scope(mode_t mask) : previous(::umask(mask)) {}
  umask_for_scope(const umask_for_scope&) = delete;
  umask_for_scope& operator=(const umask_for_scope&) = delete;
  ~umask_for_scope() { ::umask(previous); }
};

file_error replace(const fs::path& target, std::string_view data) {
  file_replacement replacement;
  if (file_error e = replacement.prepare(target, data)) return e;
  return replacement.commit();
}

// A file replaced keeps its mode, the set-user-ID, set-group-ID and sticky bits with it, as
// far as the user may set them on the old file: a change of owner, which clears the first two,
// comes before they are given. The umask has no say over a file that was there.
TEST(file_replacement, keeps_the_mode_of_the_file_it_replaces) {
  const umask_for_scope mask(077);
  for (const mode_t mode : {04755u, 02755u, 06711u, 01644u, 07777u, 0640u}) {
    scratch_dir dir;
    const fs::path target = dir.path / "response.svg";
    std::ofstream(target) << "old";
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    const mode_t held = mode_of(target);  // what the user may give the old file
    if (geteuid() == 0) {
      EXPECT_EQ(held, mode);
    }
    EXPECT_FALSE(replace(target, "new")) << std::oct << mode;
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(mode_of(target), held) << std::oct << mode;
  }
}

// A new file has the mode of any file the user makes: 0666 less the umask, whatever it is.
TEST(file_replacement, gives_a_new_file_the_mode_that_the_umask_leaves) {
  const struct {
    mode_t umask, mode;
  } cases[] = {{022, 0644}, {002, 0664}, {077, 0600}, {027, 0640}, {0, 0666}};
  for (const auto& c : cases) {
    scratch_dir dir;
    const fs::path target = dir.path / "response.svg";
    {
      const umask_for_scope mask(c.umask);
      EXPECT_FALSE(replace(target, "new")) << std::oct << c.umask;
    }
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(mode_of(target), c.mode) << std::oct << c.umask;
  }
}

// A rename that fails (a directory has taken the target's name since the data was prepared)
// yields its error, removes the temporary file at once and leaves the directory as it is,
// whether a file was there to replace or not.
TEST(file_replacement, leaves_no_temporary_file_when_its_rename_fails) {
  for (const bool existed : {false, true}) {
    scratch_dir dir;
    const fs::path target = dir.path / "response.svg";
    if (existed) std::ofstream(target) << "old";
    file_replacement replacement;
    ASSERT_FALSE(replacement.prepare(target, "new")) << existed;
    ASSERT_EQ(dir.names().size(), existed ? 2u : 1u) << "the temporary file waits beside it";
    fs::remove(target);
    fs::create_directory(target);
    std::ofstream(target / "kept") << "kept";
    EXPECT_EQ(replacement.commit().error, EISDIR) << existed;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"response.svg"}) << existed;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(read_file(target / "kept"), "kept");
  }
}

}  // namespace
}  // namespace ovantic
