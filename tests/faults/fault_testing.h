// Helpers for the fault tests: running a piece of a test in a child process and measuring
// what it cost, reading this process's byte count, and the key scripts that lead the whole
// program to the responses menu with answers of the test's own.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vornak::fault_testing {

struct ChildOutcome {
  int exit_code = -1;    // -1 when the child did not exit by itself
  int signal = 0;        // the signal that ended it, 0 when it exited
  long peak_rss_kb = 0;  // the child's largest resident set
};

// What a child's exit code is when an exception ended `action`.
inline constexpr int kChildThrew = 125;

// Runs `action` in a forked child whose exit code is its result. The child leaves with
// _exit, also when `action` throws, so nothing of the test process runs twice.
inline ChildOutcome in_child(const std::function<int()>& action) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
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

// The bytes this process has read through read() and its kin so far; nothing when the
// kernel does not count them.
inline std::optional<std::uint64_t> bytes_read_so_far() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return std::nullopt;
}

// Leaves this process `room` bytes of address space beyond what it has mapped now; for a
// child, since it cannot be undone. False when the limit cannot be set.
inline bool limit_address_space(rlim_t room) {
  std::ifstream status("/proc/self/status");
  std::string name;
  while (status >> name) {
    if (name == "VmSize:") {
      rlim_t kb = 0;
      status >> kb;
      const rlimit limit{kb * 1024 + room, kb * 1024 + room};
      return ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
    status.ignore(1 << 20, '\n');
  }
  return false;
}

// Whether this build runs under AddressSanitizer, which needs far more address space than
// such a limit leaves.
inline constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// "Mine 1" ... "Mine 12": answers no file and no built-in table holds.
inline std::string own_answer(int k) {
  return "Mine " + std::to_string(k);
}

// From the main menu into the responses menu with the twelve own answers in the table:
// "A", "B", the twelve texts, then slot 0 (and its dropped text) back to the responses
// menu.
inline std::string script_to_responses_with_own_answers() {
  std::string script = "A\nB\n";
  for (int k = 1; k <= 12; ++k) script += own_answer(k) + "\n";
  return script + "0\n\n";
}

// From the responses menu: "C" lists the answers, slot 0 goes back; then "D" and an empty
// reply at the main menu end the program.
inline constexpr std::string_view kListAnswersThenEnd = "C\n0\n\nD\n\n";

}  // namespace vornak::fault_testing
