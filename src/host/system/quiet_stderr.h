// Keeps stderr quiet while it lives: the sound libraries under SDL print pages of noise
// when there is no sound card, and the program says so itself in one line. One
// declaration for every system; the build chooses the implementation
// (host/posix/quiet_stderr.cpp or host/windows/quiet_stderr.cpp).
#pragma once

namespace vornak {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace vornak
