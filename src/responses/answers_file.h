// The answers file on disk: finding it, reading its first twelve answers, and replacing
// it whole with the current answers.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ball/answers.h"

namespace vornak {

inline constexpr std::string_view kAnswersFileName = "answ.dat";

// The answers file of `directory`: "answ.dat", or, when there is none, the entry whose name
// is that in other letter cases ("ANSW.DAT"); the first such name in byte order when there
// are several. Nothing when neither exists.
std::optional<std::filesystem::path> find_answers_file(const std::filesystem::path& directory);

// Reads the first twelve answers from the answers file of `directory` and nothing beyond
// them. Throws AnswersFileError: FileNotFound, PermissionDenied or PathFileAccessError when
// it cannot be opened (a directory of that name is an access error), InputPastEndOfFile
// when it holds fewer than twelve answers.
std::array<std::string, Answers::kSlots> read_answers_file(const std::filesystem::path& directory);

// Writes slots 1 to 12, each followed by a carriage return and a line feed, as the answers
// file of `directory` (creating "answ.dat" when there is none). The new content goes into a
// file of its own beside the old one, reaches the disk, and only then takes the old one's
// name, so a save that fails or is cut short leaves the old file whole. Throws
// AnswersFileError (PermissionDenied, PathFileAccessError or DiskFull) and then has changed
// nothing.
void save_answers_file(const std::filesystem::path& directory, const Answers& answers);

}  // namespace vornak
