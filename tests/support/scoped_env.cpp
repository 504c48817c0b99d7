// ScopedEnv on a POSIX system (tests/windows/scoped_env.cpp is Windows').
#include <stdlib.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace vornak::test {

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
  // had_value_ tells a variable set to an empty string from one not set at all. The old text is
  // copied because setenv may invalidate the pointer getenv returned.
  if (const char* old = std::getenv(name_.c_str())) {
    had_value_ = true;
    previous_ = old;
  }
  if (value != nullptr) {
    setenv(name_.c_str(), value, 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (had_value_) {
    setenv(name_.c_str(), previous_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace vornak::test
