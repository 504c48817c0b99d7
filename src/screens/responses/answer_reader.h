// Reading answers from the answers file's bytes: comma- or line-separated, optionally
// quoted, read only as far as they are needed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "port/host.h"
#include "program/answers.h"

namespace vornak {

class AnswerReader {
 public:
  explicit AnswerReader(FileReader& source, std::size_t buffer_size = 4096);

  // The next answer, already through the text item rule; nothing once the data has
  // ended before it (at the end of the file or at the first Ctrl+Z). NULs are dropped
  // wherever they stand, as if they were not there.
  std::optional<std::string> next_answer();

 private:
  std::optional<char> peek();
  void skip() { ++position_; }
  // Takes an unquoted answer's characters, up to a comma or a line end.
  void take_unquoted(std::string& taken);
  // Takes a quoted answer's characters and what ends it after the closing quote.
  void take_quoted(std::string& taken);
  // After a carriage return: a line feed directly behind it belongs to the line end.
  void skip_line_feed();

  FileReader& source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0, filled_ = 0;
  bool ended_ = false;
};

// The first twelve answers; whatever follows is never read. Throws
// AnswersFileError(InputPastEndOfFile) when there are fewer.
std::array<std::string, Answers::kSlots> read_twelve_answers(FileReader& source);

}  // namespace vornak
