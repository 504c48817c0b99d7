// What can go wrong with the answers file, as the user is told it.
#pragma once

#include <cstdint>
#include <string_view>

#include "port/host.h"

namespace vornak {

enum class FileProblem : std::uint8_t {
  FileNotFound,
  InputPastEndOfFile,
  PermissionDenied,  // a sharing or lock violation, or a file the user may not write
  PathFileAccessError,
  DiskFull,
  OutOfMemory,  // an answer too long for the memory left
};

std::string_view file_problem_message(FileProblem problem);

// Thrown by the answers file operations; the screens that call them catch it.
struct AnswersFileError {
  FileProblem problem;
};

// The problem a file fault is shown as.
FileProblem problem_from_fault(FileFault fault);

}  // namespace vornak
