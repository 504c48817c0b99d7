// How one answer is written into the answers file so that reading the file gives it back
// exactly, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vornak {

enum class AnswerForm : std::uint8_t {
  // Its characters, then a carriage return and a line feed: what every save wrote before.
  // For an answer without a comma, a line break or a NUL or Ctrl+Z, that does not begin
  // with a blank, a tab or a double quote and does not end with a blank.
  Plain,
  // Between double quotes, then the line end: keeps commas, line breaks and the blanks and
  // tabs at either end. For an answer that needs it and holds no double quote.
  Quoted,
  // No bytes read back as this answer: a NUL or a Ctrl+Z (the reader drops the one and
  // ends the data at the other), or a double quote in an answer that needs quoting.
  None,
};

AnswerForm answer_form(std::string_view answer);

// Appends the answer in its form and returns true; appends nothing and returns false when
// its form is None.
bool append_answer(std::string& file, std::string_view answer);

}  // namespace vornak
