// Opening a file to write, as this system names files. One declaration for every system;
// the build chooses the implementation (host/posix/output_file.cpp or
// host/windows/output_file.cpp).
#pragma once

#include <cstdio>
#include <filesystem>

namespace vornak {

// Creates or empties the file at `path` for writing bytes as they are (no line end is ever
// translated), kept from the programs this one starts; nullptr with errno set when it
// cannot be.
std::FILE* open_output_file(const std::filesystem::path& path);

}  // namespace vornak
