// Running a program that may hang or grow without end: killed after a time limit, and held
// to a limit of address space where the build allows one (not under AddressSanitizer).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vornak::test {

struct BoundedResult {
  int status = -1;         // exit status; 128 + signal number when killed by a signal
  bool timed_out = false;  // killed at the time limit
  std::string out, err;
};

struct Bounds {
  std::chrono::seconds time{30};
  std::size_t address_space = std::size_t{2} << 30;  // bytes, when it can be limited
  std::vector<std::string> env;                      // "NAME=VALUE" set, "NAME" removed
  int inherited_fd = -1;                             // left open in the program, if any
};

// Runs argv[0] (a path) with the arguments in `dir`, stdin from /dev/null.
BoundedResult run_bounded(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                          const Bounds& bounds = {});

}  // namespace vornak::test
