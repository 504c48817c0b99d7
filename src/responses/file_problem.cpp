#include "responses/file_problem.h"

#include <cerrno>

namespace vornak {

std::string_view file_problem_message(FileProblem problem) {
  switch (problem) {
    case FileProblem::FileNotFound:
      return "File not found";
    case FileProblem::InputPastEndOfFile:
      return "Input past end of file";
    case FileProblem::PermissionDenied:
      return "Permission denied";
    case FileProblem::PathFileAccessError:
      return "Path/File access error";
    case FileProblem::DiskFull:
      return "Disk full";
    case FileProblem::OutOfMemory:
      return "Out of memory";
  }
  return "Path/File access error";
}

FileProblem problem_from_errno(int error, FileProblem otherwise) {
  switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EBUSY:
    case ETXTBSY:
    case EDEADLK:
    case ENOLCK:
      return FileProblem::PermissionDenied;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return FileProblem::PathFileAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileProblem::DiskFull;
    default:
      return otherwise;
  }
}

}  // namespace vornak
