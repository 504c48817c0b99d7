/*
 * Translates on both sides of FileProblem: a system error number becomes a problem, and a problem
 * becomes its text, taken from the shared error messages except for a full disk.
 */
#include "responses/file_problem.h"

#include <cerrno>

#include "presentation/run_failure.h"

namespace vornak {

std::string_view file_problem_message(FileProblem problem) {
  // The program's own failure messages, and the one a save adds.
  switch (problem) {
    case FileProblem::FileNotFound:
      return error_message(ErrorCode::FileNotFound);
    case FileProblem::InputPastEndOfFile:
      return error_message(ErrorCode::InputPastEndOfFile);
    case FileProblem::PermissionDenied:
      return error_message(ErrorCode::PermissionDenied);
    case FileProblem::PathFileAccessError:
      return error_message(ErrorCode::PathFileAccessError);
    case FileProblem::OutOfMemory:
      return error_message(ErrorCode::OutOfMemory);
    case FileProblem::DiskFull:
      return "Disk full";
  }
  return error_message(ErrorCode::PathFileAccessError);
}

FileProblem problem_from_errno(int error, FileProblem otherwise) {
  switch (error) {
    // EWOULDBLOCK gets its own label only where it differs from EAGAIN, because duplicate case
    // values do not compile.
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
    // The caller's context decides here: ENOENT becomes FileNotFound when opening for reading, but
    // PathFileAccessError when saving.
    default:
      return otherwise;
  }
}

}  // namespace vornak
