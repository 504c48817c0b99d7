// The answers file: reading its first twelve answers, and replacing it whole with the
// current answers.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "port/host.h"
#include "program/answers.h"

namespace vornak {

inline constexpr std::string_view kAnswersFileName = "answ.dat";

// Reads the first twelve answers from the answers file and nothing beyond them. Throws
// AnswersFileError: FileNotFound, PermissionDenied or PathFileAccessError when it cannot be
// opened or read (a directory of that name is an access error), InputPastEndOfFile when it
// holds fewer than twelve answers, OutOfMemory when an answer is too long for the memory left.
std::array<std::string, Answers::kSlots> read_answers_file(FileService& files);

// Thrown by a save when an answer has no form in the file (see answer_encoding.h).
struct UnsavableAnswer {
  int slot;  // the first such answer
};

// The bytes a save writes: slots 1 to 12, each in its form (plain or quoted) and followed by
// a carriage return and a line feed. Throws UnsavableAnswer.
std::string answers_file_content(const Answers& answers);

// Replaces the answers file with the current answers, atomically. Throws UnsavableAnswer
// before anything is written, or AnswersFileError (PermissionDenied, PathFileAccessError or
// DiskFull); either way it has changed nothing.
void save_answers_file(FileService& files, const Answers& answers);

}  // namespace vornak
