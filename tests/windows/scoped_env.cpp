// ScopedEnv on Windows: the C runtime's environment, which it passes on to Windows' own
// (GetEnvironmentVariableW and the programs started see the same values).
#include <stdlib.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace vornak::test {

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) {
    had_value_ = true;
    previous_ = old;
  }
  // An empty value removes the variable.
  _putenv_s(name_.c_str(), value != nullptr ? value : "");
}

ScopedEnv::~ScopedEnv() {
  _putenv_s(name_.c_str(), had_value_ ? previous_.c_str() : "");
}

}  // namespace vornak::test
