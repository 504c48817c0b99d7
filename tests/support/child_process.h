// Running a piece of a test in a child process, and measuring what it cost.
#pragma once

#include <sys/resource.h>

#include <functional>

namespace vornak::test {

struct ChildOutcome {
  int exit_code = -1;    // -1 when the child did not exit by itself
  int signal = 0;        // the signal that ended it, 0 when it exited
  long peak_rss_kb = 0;  // the child's largest resident set
};

// What a child's exit code is when an exception ended `action`.
inline constexpr int kChildThrew = 125;

// Runs `action` in a forked child whose exit code is its result. The child leaves with
// _exit, also when `action` throws, so nothing of the test process runs twice.
ChildOutcome in_child(const std::function<int()>& action);

// Leaves this process `room` bytes of address space beyond what it has mapped now; for a
// child, since it cannot be undone. False when the limit cannot be set.
bool limit_address_space(rlim_t room);

}  // namespace vornak::test
