// The command line as the programs read it: UTF-8 on every system. One declaration for
// every system; the build chooses the implementation (host/posix/arguments.cpp passes the
// arguments on; host/windows/arguments.cpp takes them from Windows' UTF-16 command line,
// where the C runtime's would be in the ANSI code page).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vornak {

class Arguments {
 public:
  Arguments(int argc, char** argv);
  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  // Null-terminated, as main's argv; valid while this lives.
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// A file named on the command line (UTF-8) as a path: wide on Windows, the same bytes on
// Linux.
inline std::filesystem::path path_from_argument(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace vornak
