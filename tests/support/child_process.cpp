/*
 * Forks to run a function and collects its exit code, signal and peak memory through wait4, and
 * can cap a process's address space relative to its present size.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vornak::test {

ChildOutcome in_child(const std::function<int()>& action) {
  // Text still buffered would be copied into the child and could come out twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    // Stays in place when `action` throws, since the assignment below is then never reached.
    int code = kChildThrew;
    try {
      code = action();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for the child");
  }
  ChildOutcome outcome;
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  outcome.peak_rss_kb = usage.ru_maxrss;
  return outcome;
}

bool limit_address_space(rlim_t room) {
  std::ifstream status("/proc/self/status");
  std::string name;
  while (status >> name) {
    if (name == "VmSize:") {
      rlim_t kb = 0;
      status >> kb;
      // VmSize is in kB: 1000 kB with a room of 4096 gives 1024000 + 4096 = 1028096 bytes.
      const rlimit limit{kb * 1024 + room, kb * 1024 + room};
      return ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
    status.ignore(1 << 20, '\n');
  }
  return false;
}

}  // namespace vornak::test
