#include "screens/responses/answer_reader.h"

#include <utility>

#include "runtime/input/line_input.h"
#include "screens/responses/file_problem.h"

namespace vornak {

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfData = 26;  // Ctrl+Z

}  // namespace

AnswerReader::AnswerReader(FileReader& source, std::size_t buffer_size)
    : source_(source), buffer_(buffer_size == 0 ? 1 : buffer_size) {}

std::optional<char> AnswerReader::peek() {
  for (;;) {
    if (ended_) return std::nullopt;
    if (position_ == filled_) {
      filled_ = source_.read_some(buffer_);
      position_ = 0;
      if (filled_ == 0) {
        ended_ = true;
        return std::nullopt;
      }
    }
    const char c = buffer_[position_];
    // Nothing after a Ctrl+Z exists, however much of the file follows.
    if (c == kEndOfData) {
      ended_ = true;
      return std::nullopt;
    }
    // NULs are dropped as if they were not there at all.
    if (c != '\0') return c;
    ++position_;
  }
}

void AnswerReader::skip_line_feed() {
  if (peek() == kLineFeed) skip();
}

void AnswerReader::take_unquoted(std::string& taken) {
  // A line feed on its own separates nothing, and a carriage return right behind it is
  // dropped too: lines ended by line feeds alone run together.
  bool after_line_feed = false;
  while (const std::optional<char> c = peek()) {
    skip();
    switch (*c) {
      case kComma:
        return;
      case kCarriageReturn:
        if (after_line_feed) {
          after_line_feed = false;
          break;
        }
        skip_line_feed();
        return;
      case kLineFeed:
        after_line_feed = true;
        break;
      default:
        after_line_feed = false;
        taken.push_back(*c);
        break;
    }
  }
}

void AnswerReader::take_quoted(std::string& taken) {
  taken.push_back(kQuote);
  skip();
  while (const std::optional<char> c = peek()) {
    skip();
    if (*c == kQuote) break;
    taken.push_back(*c);
  }
  while (peek() == kBlank) skip();
  const std::optional<char> next = peek();
  if (next == kComma) {
    skip();
  } else if (next == kCarriageReturn) {
    skip();
    skip_line_feed();
  }
  // Anything else stays where it is and begins the next answer.
}

std::optional<std::string> AnswerReader::next_answer() {
  while (peek() == kBlank) skip();
  const std::optional<char> first = peek();
  if (!first) return std::nullopt;
  std::string taken;
  if (*first == kQuote) {
    take_quoted(taken);
  } else {
    take_unquoted(taken);
  }
  return parse_text_item(taken, 0).item;
}

std::array<std::string, Answers::kSlots> read_twelve_answers(FileReader& source) {
  AnswerReader reader(source);
  std::array<std::string, Answers::kSlots> answers;
  for (std::string& answer : answers) {
    std::optional<std::string> next = reader.next_answer();
    if (!next) throw AnswersFileError{FileProblem::InputPastEndOfFile};
    answer = std::move(*next);
  }
  return answers;
}

}  // namespace vornak
