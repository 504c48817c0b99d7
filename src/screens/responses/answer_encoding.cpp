#include "screens/responses/answer_encoding.h"

namespace vornak {

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kLineEnd = "\r\n";

// Bytes the reader never gives back: it drops NULs and the data ends at a Ctrl+Z.
bool holds_lost_bytes(std::string_view answer) {
  return answer.find_first_of(std::string_view("\0\x1a", 2)) != std::string_view::npos;
}

// Whether the plain form reads back as something else: a comma or a line break splits the
// answer (a lone line feed is dropped), blanks and tabs in front are skipped, a double quote
// in front starts a quoted answer, and blanks at the end are trimmed.
bool needs_quotes(std::string_view answer) {
  if (answer.find_first_of(",\r\n") != std::string_view::npos) return true;
  if (answer.empty()) return false;
  const char first = answer.front();
  return first == ' ' || first == '\t' || first == kQuote || answer.back() == ' ';
}

}  // namespace

AnswerForm answer_form(std::string_view answer) {
  if (holds_lost_bytes(answer)) return AnswerForm::None;
  if (!needs_quotes(answer)) return AnswerForm::Plain;
  // Nothing escapes a double quote: inside quotes it would end the answer early.
  if (answer.find(kQuote) != std::string_view::npos) return AnswerForm::None;
  return AnswerForm::Quoted;
}

bool append_answer(std::string& file, std::string_view answer) {
  switch (answer_form(answer)) {
    case AnswerForm::Plain:
      file += answer;
      break;
    case AnswerForm::Quoted:
      file += kQuote;
      file += answer;
      file += kQuote;
      break;
    case AnswerForm::None:
      return false;
  }
  file += kLineEnd;
  return true;
}

}  // namespace vornak
