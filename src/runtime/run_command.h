// Running one of the program's command lines, its output shown at the cursor.
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/console.h"

namespace vornak {

// Command lines longer than this fail before anything runs.
inline constexpr std::size_t kMaxCommandLength = 124;

// Runs one command line through the command interpreter; its output shows at the cursor.
void run_command(Console& console, std::string_view line);

}  // namespace vornak
