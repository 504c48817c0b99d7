/*
 * Turns a failure's code into its message, which RunFailure::message() passes on. The texts are
 * literals, so the view outlives the failure.
 */
#include "runtime/run_failure.h"

namespace vornak {

std::string_view error_message(ErrorCode code) {
  switch (code) {
    case ErrorCode::IllegalFunctionCall:
      return "Illegal function call";
    case ErrorCode::Overflow:
      return "Overflow";
    case ErrorCode::OutOfMemory:
      return "Out of memory";
    case ErrorCode::FileNotFound:
      return "File not found";
    case ErrorCode::InputPastEndOfFile:
      return "Input past end of file";
    case ErrorCode::PermissionDenied:
      return "Permission denied";
    case ErrorCode::PathFileAccessError:
      return "Path/File access error";
    case ErrorCode::Break:
      return "*Break*";
  }
  // With no default in the switch, a value that is no enumerator ends up here.
  return "Unprintable error";
}

}  // namespace vornak
