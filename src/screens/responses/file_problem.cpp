/*
 * Turns a failed file operation into what the user reads: problem_from_fault narrows a host fault
 * to a FileProblem, which travels in an AnswersFileError until a screen asks file_problem_message
 * for its text.
 */
#include "screens/responses/file_problem.h"

#include "runtime/run_failure.h"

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
  // Reached only by a value that is none of the enumerators, as each case above returns.
  return error_message(ErrorCode::PathFileAccessError);
}

// InputPastEndOfFile never comes from here: read_twelve_answers raises it itself when the answers
// run out.
FileProblem problem_from_fault(FileFault fault) {
  switch (fault) {
    case FileFault::NotFound:
      return FileProblem::FileNotFound;
    case FileFault::Access:
      return FileProblem::PathFileAccessError;
    case FileFault::Sharing:
    case FileFault::ReadOnly:
      return FileProblem::PermissionDenied;
    case FileFault::DiskFull:
      return FileProblem::DiskFull;
    case FileFault::OutOfMemory:
      return FileProblem::OutOfMemory;
  }
  // A fault without a case above is shown as an access error.
  return FileProblem::PathFileAccessError;
}

}  // namespace vornak
