// Claiming a file name: one declaration for every system; the build chooses the
// implementation (host/posix/new_file.cpp or host/windows/new_file.cpp).
#pragma once

#include <filesystem>

namespace vornak {

// Makes `path` an empty file when nothing has that name; false when something has it.
// Throws std::runtime_error ("cannot write PATH: REASON") on any other failure.
bool create_new_file(const std::filesystem::path& path);

}  // namespace vornak
