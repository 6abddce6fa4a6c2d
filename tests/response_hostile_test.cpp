// The companion when its run is cut short or its target is not its to write: a signal or a
// file-size limit while the picture waits for the table, a reader that goes away, and
// targets that the user may not write. The picture is put in place whole or not at all, and
// no temporary file stays behind.
//
// These start the program themselves, without the wrapper of the other end-to-end tests,
// since they signal it and set its limits and its user.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/test_files.h"

namespace ovantic::testing {
namespace {

namespace fs = std::filesystem;
using ovantic::testing::read_file;

constexpr const char* old_picture = "an older picture";
// The user that a test run as root runs the program as, to meet the limits of a user.
constexpr uid_t unprivileged = 65534;

// A fresh directory for one case's files, removed with everything in it.
struct scratch_dir : ovantic::testing::scratch_dir {
  // The old picture under `name`.
  fs::path old_file(const std::string& name) const {
    std::ofstream(path / name) << old_picture;
    return path / name;
  }
};

// A descriptor closed with its owner.
struct descriptor {
  int fd = -1;
  explicit descriptor(int d = -1) : fd(d) {}
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  ~descriptor() { reset(); }
  void reset() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// An unlinked file that a child's output goes to, read back when it has ended.
struct captured {
  descriptor file;
  captured() {
    char name[] = "/tmp/ovantic-hostile-out-XXXXXX";
    file.fd = mkostemp(name, O_CLOEXEC);
    unlink(name);
  }
  std::string text() const {
    std::string all;
    char buffer[4096];
    for (ssize_t got;
         (got = pread(file.fd, buffer, sizeof buffer, static_cast<off_t>(all.size()))) > 0;) {
      all.append(buffer, static_cast<std::size_t>(got));
    }
    return all;
  }
};

// A pipe whose write end goes to a child; it holds one page, so that a table fills it.
struct small_pipe {
  descriptor read_end, write_end;
  small_pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    read_end.fd = ends[0];
    write_end.fd = ends[1];
    fcntl(read_end.fd, F_SETPIPE_SZ, 4096);
  }
};

// Three designs at 1000 rows an octave over two decades: a table of some 430 kB, far more
// than a pipe holds, and a picture of some 130 kB.
std::vector<std::string> big_run(const std::string& svg) {
  return {"closed", "--qts",        "0.35",   "--vas", "3",    "--fs", "25",
          "--qtc",  "1,0.7071,0.5", "--from", "10",    "--to", "1000", "--points-per-octave",
          "1000",   "--svg",        svg};
}

// A run whose picture alone takes megabytes, sixteen designs in every panel over a fine
// grid: beyond what loading the program takes by more than the steps of a memory limit.
std::vector<std::string> hungry_run(const std::string& svg) {
  return {
      "--qts",  "0.35",   "--qes",
      "0.4",    "--re",   "6",
      "--sd",   "220",    "--xmax",
      "5",      "--pe",   "80",
      "--vas",  "3",      "--fs",
      "25",     "--from", "1",
      "--to",   "20000",  "--points-per-octave",
      "1000",   "--svg",  svg,
      "closed", "--qtc",  "0.5,0.55,0.6,0.65,0.7,0.75,0.8,0.85,0.9,0.95,1,1.05,1.1,1.15,1.2,1.25"};
}

std::vector<std::string> small_run(const std::string& svg) {
  return {"closed", "--qts", "0.35", "--vas", "3", "--fs", "25", "--qtc", "1", "--svg", svg};
}

// The child's ending signals as a shell gives them to a command that it starts in the
// foreground, whatever the test's own runner was given.
void default_signals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
                      SIGPROF, SIGXCPU, SIGPIPE, SIGXFSZ}) {
    signal(s, SIG_DFL);
  }
}

pid_t start(const std::vector<std::string>& args, int out, int err,
            const std::function<void()>& in_child = {}) {
  const descriptor null(open("/dev/null", O_RDONLY | O_CLOEXEC));
  return start_command(OVANTIC_RESPONSE_EXECUTABLE, args, null.fd, out, err, [&] {
    default_signals();
    if (in_child) in_child();
  });
}

// Waits until the child has begun its table on `fd`, which it does only once the picture
// waits beside its target; false after ten seconds.
bool table_begun(int fd) {
  for (int waited = 0; waited < 1000; ++waited) {
    int queued = 0;
    if (ioctl(fd, FIONREAD, &queued) == 0 && queued > 0) return true;
    usleep(10 * 1000);
  }
  return false;
}

// The target holds the old picture, with `others` and nothing else beside it.
void expect_untouched(const scratch_dir& dir, const fs::path& target,
                      std::vector<std::string> others = {}) {
  others.push_back(target.filename());
  std::sort(others.begin(), others.end());
  EXPECT_EQ(dir.names(), others);
  EXPECT_EQ(read_file(target), old_picture);
}

// Any catchable signal whose default ends the process, when it ends the run while the picture
// waits for the table, removes the picture's temporary file, leaves the old picture, and
// still ends the program as that signal does. One that the program's starter had ignored (as
// nohup does) stays ignored.
TEST(companion_cut_short, by_a_signal_leaves_the_old_picture_and_no_temporary_file) {
  for (const int sig :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU}) {
    scratch_dir dir;
    const fs::path target = dir.old_file("response.svg");
    small_pipe out;
    const pid_t pid = start(big_run(target), out.write_end.fd, 2);
    out.write_end.reset();
    ASSERT_TRUE(table_begun(out.read_end.fd)) << strsignal(sig);
    EXPECT_EQ(dir.names().size(), 2u) << "the temporary file waits beside the target";
    kill(pid, sig);
    int status = 0;
    ASSERT_TRUE(ended_within(pid, 10, status)) << strsignal(sig);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig) << " " << status;
    expect_untouched(dir, target);
  }

  scratch_dir dir;
  const fs::path target = dir.old_file("response.svg");
  small_pipe out;
  const pid_t pid = start(big_run(target), out.write_end.fd, 2, [] { signal(SIGHUP, SIG_IGN); });
  out.write_end.reset();
  ASSERT_TRUE(table_begun(out.read_end.fd));
  kill(pid, SIGHUP);
  char buffer[65536];
  while (read(out.read_end.fd, buffer, sizeof buffer) > 0) {
  }
  int status = 0;
  ASSERT_TRUE(ended_within(pid, 10, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir.names(), std::vector<std::string>{"response.svg"});
  EXPECT_EQ(read_file(target).rfind("<?xml", 0), 0u);
}

// A file-size limit makes a write fail as a full disk does, with status 1 and the message of
// a failed write, whether the picture or the table meets it; the picture's temporary file
// goes and the old picture stays.
TEST(companion_cut_short, by_a_file_size_limit_fails_as_a_full_disk_does) {
  const struct {
    rlim_t limit;
    bool table_to_file;
    std::string message;  // after "ovantic-response: "
  } cases[] = {
      {1000, false, "cannot write '@': File too large"},
      {200000, true, "cannot write the table to standard output: File too large"},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    const fs::path target = dir.old_file("response.svg");
    const descriptor table(c.table_to_file ? open((dir.path / "table.csv").c_str(),
                                                  O_WRONLY | O_CREAT | O_CLOEXEC, 0644)
                                           : open("/dev/null", O_WRONLY | O_CLOEXEC));
    captured err;
    const pid_t pid = start(big_run(target), table.fd, err.file.fd, [limit = c.limit] {
      const rlimit size{limit, limit};
      setrlimit(RLIMIT_FSIZE, &size);
    });
    int status = 0;
    ASSERT_TRUE(ended_within(pid, 20, status)) << c.limit;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.limit << " " << status;
    std::string message = c.message;
    if (const auto at = message.find('@'); at != std::string::npos) {
      message.replace(at, 1, target.string());
    }
    EXPECT_EQ(err.text(), "ovantic-response: " + message + "\n");
    expect_untouched(
        dir, target,
        c.table_to_file ? std::vector<std::string>{"table.csv"} : std::vector<std::string>{});
  }
}

// Memory that runs out (a limit on the address space) ends the run with status 1 and one
// plain line, whatever step meets it; the picture's file stays as it was. Limits from where
// the program can just start upwards, until a run gets through.
TEST(companion_cut_short, by_memory_that_runs_out_says_so_in_one_line) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer maps more memory than any limit here leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer maps more memory than any limit here leaves";
#endif
#endif
  int failed = 0;
  for (rlim_t megabytes = 4; megabytes <= 256; ++megabytes) {
    scratch_dir dir;
    const fs::path target = dir.old_file("response.svg");
    captured err;
    const descriptor null(open("/dev/null", O_WRONLY | O_CLOEXEC));
    const pid_t pid = start(hungry_run(target), null.fd, err.file.fd, [megabytes] {
      const rlimit space{megabytes << 20, megabytes << 20};
      setrlimit(RLIMIT_AS, &space);
    });
    int status = 0;
    ASSERT_TRUE(ended_within(pid, 20, status)) << megabytes;
    ASSERT_TRUE(WIFEXITED(status)) << megabytes << " MiB: " << status;
    if (WEXITSTATUS(status) == 127) continue;  // too little to load the program at all
    if (WEXITSTATUS(status) == 0) break;
    expect_untouched(dir, target);
    ++failed;
    EXPECT_EQ(WEXITSTATUS(status), 1) << megabytes << " MiB";
    EXPECT_EQ(err.text(), "ovantic-response: out of memory\n") << megabytes << " MiB";
  }
  EXPECT_GT(failed, 0) << "no limit left the program too little memory for its run";
}

// A reader that closes the pipe early (as `head -c 100` does) ends the run with status 1
// and no message, whether it reads the table or the picture; the picture's file stays as
// it was.
TEST(companion_cut_short, by_a_reader_that_goes_away_ends_with_status_1_and_no_word) {
  for (const bool picture_to_pipe : {false, true}) {
    scratch_dir dir;
    const fs::path target = dir.old_file("response.svg");
    small_pipe out;
    captured err;
    const pid_t pid =
        start(big_run(picture_to_pipe ? "-" : target.string()), out.write_end.fd, err.file.fd);
    out.write_end.reset();
    std::string seen;
    char buffer[100];
    while (seen.size() < sizeof buffer) {
      const ssize_t got = read(out.read_end.fd, buffer, sizeof buffer - seen.size());
      if (got <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(seen.size(), sizeof buffer);
    out.read_end.reset();
    int status = 0;
    ASSERT_TRUE(ended_within(pid, 20, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << picture_to_pipe << " " << status;
    EXPECT_EQ(err.text(), "") << picture_to_pipe;
    expect_untouched(dir, target);
  }
}

// What a run of the program left: its status (127: it could not be started) and its
// outputs.
struct outcome {
  int status = -1;
  std::string out, err;
};

outcome run_as(uid_t user, const std::vector<std::string>& args) {
  captured out, err;
  const bool drop = user != geteuid();
  const pid_t pid = start(args, out.file.fd, err.file.fd, [&] {
    if (drop && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) _exit(126);
  });
  int status = 0;
  if (!ended_within(pid, 20, status) || !WIFEXITED(status)) return {};
  return {WEXITSTATUS(status), out.text(), err.text()};
}

// A target is taken as the shell's `>` takes it: a file that the user may not write, and a
// directory that does not take the new file, end the run with the system's reason before
// the table, the directory named where it is the directory's fault, and change nothing. Run
// as root, the program runs as an unprivileged user, since root may write any of these, and
// another user's file is tried too.
TEST(companion_target, that_the_user_may_not_write_is_refused_and_left_as_it_was) {
  const bool root = geteuid() == 0;
  const uid_t user = root ? unprivileged : geteuid();
  const struct {
    const char* what;
    const char* name;  // the target, in the scratch directory
    bool exists;       // the target is there, with the old picture
    mode_t mode;       // of the target, or of its directory when that is named
    bool others_file;  // owned by root, not by the user
    const char* message;
  } cases[] = {
      {"a write-protected file", "response.svg", true, 0444, false, "Permission denied"},
      {"another user's file", "response.svg", true, 0644, true, "Permission denied"},
      {"a directory without write permission", "locked/response.svg", false, 0555, false,
       "the directory '@/locked' is not writable: Permission denied"},
  };
  for (const auto& c : cases) {
    if (c.others_file && !root) continue;  // only root can make a file that is not the user's
    scratch_dir dir;
    const fs::path target = dir.path / c.name;
    const fs::path parent = target.parent_path();
    fs::create_directories(parent);
    if (c.exists) std::ofstream(target) << old_picture;
    const fs::path protect = c.exists ? target : parent;
    if (root) {
      chmod(dir.path.c_str(), 0777);
      const uid_t owner = c.others_file ? 0 : user;
      EXPECT_EQ(chown(protect.c_str(), owner, owner), 0);
    }
    chmod(protect.c_str(), c.mode);
    const outcome r = run_as(user, small_run(target));
    if (r.status == 127 || r.status == 126) {
      GTEST_SKIP() << "the program cannot be run as user " << user << " from where it is built";
    }
    std::string message = c.message;
    if (const auto at = message.find('@'); at != std::string::npos) {
      message.replace(at, 1, dir.path.string());
    }
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, "ovantic-response: cannot write '" + target.string() + "': " + message + "\n")
        << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(fs::status(protect).permissions(), static_cast<fs::perms>(c.mode)) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(parent), {}), c.exists ? 1 : 0) << c.what;
    if (c.exists) {
      EXPECT_EQ(read_file(target), old_picture) << c.what;
    }
  }
}

// Root writes a write-protected file, as the shell's `>` lets root do, and the file keeps
// its permissions and its owner.
TEST(companion_target, written_by_root_keeps_its_owner_and_permissions) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may write a write-protected file";
  scratch_dir dir;
  const fs::path target = dir.old_file("response.svg");
  ASSERT_EQ(chown(target.c_str(), unprivileged, unprivileged), 0);
  chmod(target.c_str(), 0444);
  const outcome r = run_as(0, small_run(target));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(target).rfind("<?xml", 0), 0u);
  struct stat file {};
  ASSERT_EQ(stat(target.c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 07777, 0444u);
  EXPECT_EQ(file.st_uid, unprivileged);
  EXPECT_EQ(file.st_gid, unprivileged);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"response.svg"});
}

}  // namespace
}  // namespace ovantic::testing
