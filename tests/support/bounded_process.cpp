/*
 * Forks, sets up the child's streams, directory, environment and limits, then replaces it with the
 * given program. The parent waits on a pidfd up to the time limit, kills the child if that passes,
 * and reaps it in either case. Output goes through two files, read after the child has ended.
 */
#include "support/bounded_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "support/process_usage.h"
#include "support/temp_dir.h"

namespace vornak::test {

BoundedResult run_bounded(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                          const Bounds& bounds) {
  const TempDir capture;
  // With files instead of pipes, a program that prints a lot cannot block on a full pipe while the
  // parent waits.
  const auto out_path = capture / "stdout", err_path = capture / "stderr";
  // execv takes pointers to writable text; they point into these copies, which must not change
  // once args is filled.
  std::vector<std::string> arg_strings = argv;
  std::vector<char*> args;
  for (auto& a : arg_strings) args.push_back(a.data());
  args.push_back(nullptr);

  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    // The test process has one thread, so the environment may be changed here.
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed step here ends the child with 126, a failed execv with 127; the caller sees either
    // as an ordinary exit status.
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0 || ::chdir(dir.c_str()) != 0) {
      ::_exit(126);
    }
    // A number of 2 or below is itself a standard stream by now and must stay open.
    for (int fd : {in, out, err}) {
      if (fd > 2) ::close(fd);
    }
    if (bounds.inherited_fd >= 0) {
      ::fcntl(bounds.inherited_fd, F_SETFD, 0);
    }
    for (const std::string& change : bounds.env) {
      // The first '=' splits: "A=B=C" sets A to "B=C".
      const auto eq = change.find('=');
      if (eq == std::string::npos) {
        ::unsetenv(change.c_str());
      } else {
        ::setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
      }
    }
    if (!kAddressSanitizer) {
      const rlimit limit{bounds.address_space, bounds.address_space};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execv(args[0], args.data());
    ::_exit(127);
  }

  BoundedResult result;
  // Through syscall(): glibc 2.36's <sys/pidfd.h> cannot be included from C++.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (pidfd >= 0) {
    pollfd ended{pidfd, POLLIN, 0};
    int ready = 0;
    do {
      ready = ::poll(&ended, 1, static_cast<int>(bounds.time.count() * 1000));
    } while (ready < 0 && errno == EINTR);
    // Zero from poll means the time ran out; after SIGKILL the status becomes 128 + 9 = 137.
    if (ready == 0) {
      result.timed_out = true;
      ::kill(child, SIGKILL);
    }
    ::close(pidfd);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + argv[0]);
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

}  // namespace vornak::test
