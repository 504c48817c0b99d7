// The causes a key script is refused for that read the same on every system (used by
// host/common/script_file.cpp and host/windows/script_file.cpp).
#pragma once

#include <chrono>
#include <string>

namespace vornak {

// "is larger than 16 MB".
std::string script_too_large_cause();

// A fifo or pipe that has not brought its end within `patience`: it gave nothing at all
// (`got_some` false), or not all of it.
std::string script_timed_out_cause(bool got_some, std::chrono::milliseconds patience);

}  // namespace vornak
