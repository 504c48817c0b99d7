// Failures raised by any operation, and the end of the program as a value that unwinds.
#pragma once

#include <cstdint>
#include <string_view>

namespace vornak {

// The numbered failures that can reach the user, plus break at a prompt.
enum class ErrorCode : std::uint8_t {
  IllegalFunctionCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  FileNotFound = 53,
  InputPastEndOfFile = 62,
  PermissionDenied = 70,
  PathFileAccessError = 75,
  Break = 255,  // Ctrl+Break or Ctrl+C at a prompt; reported as "*Break*"
};

std::string_view error_message(ErrorCode code);

// The operation that failed: the low word of the failure report's address.
enum class Site : std::uint16_t {
  Unknown = 0x0000,
  SetScreenMode = 0x0101,
  SetColor = 0x0102,
  Locate = 0x0103,
  PrintText = 0x0104,
  DrawCircle = 0x0201,
  PaintArea = 0x0202,
  SetPalette = 0x0203,
  PlayMusic = 0x0301,
  InputLine = 0x0401,
  RoundInteger = 0x0501,
  RunCommand = 0x0601,
  OpenAnswersFile = 0x0701,
  ReadAnswersFile = 0x0702,
};

// A failure: its number and message, and the operation that raised it.
struct RunFailure {
  ErrorCode code;
  Site site = Site::Unknown;
  std::string_view message() const { return error_message(code); }
};

// Thrown by end_program (and when the user asks the host to end the program): unwinds
// everything to the top, which brings back the start-up display and exits.
struct ProgramEnd {
  int status = 0;
};

}  // namespace vornak
