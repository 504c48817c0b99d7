// What can go wrong with the answers file, as the user is told it.
#pragma once

#include <cstdint>
#include <string_view>

namespace vornak {

enum class FileProblem : std::uint8_t {
  FileNotFound,
  InputPastEndOfFile,
  PermissionDenied,  // a sharing or lock violation
  PathFileAccessError,
  DiskFull,
  OutOfMemory,  // an answer too long for the memory left
};

std::string_view file_problem_message(FileProblem problem);

// Thrown by the answers file operations; the screens that call them catch it.
struct AnswersFileError {
  FileProblem problem;
};

// The problem a system error number stands for. Locks and busy files are sharing
// violations; access refused by permissions, a read-only file system or a directory in the
// way is an access error; a full disk or quota is "Disk full"; anything else is `otherwise`.
FileProblem problem_from_errno(int error, FileProblem otherwise);

}  // namespace vornak
