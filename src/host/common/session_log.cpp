/*
 * Formats log lines with std::to_chars, which takes no notice of the locale; the transcript's
 * lines grow a string, while a sound line fills an array within its own object. None of them
 * carries a line end.
 */
#include "host/common/session_log.h"

#include <charconv>

namespace vornak::session_log {

namespace {

// Appends the decimal digits of `value` (at most 20 characters) to `text`.
template <typename Number>
void append_number(std::string& text, Number value) {
  std::array<char, 24> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  text.append(digits.data(), end);
}

}  // namespace

std::string wait_line(std::int64_t tick, const InputWait& wait) {
  std::string line;
  append_number(line, tick);
  if (wait.kind == InputWait::Kind::AnyKey) return line + " KEY";
  line += ' ';
  append_number(line, wait.row);
  line += ' ';
  append_number(line, wait.column);
  line += ' ';
  line += wait.prompt;
  return line;
}

std::string end_line(int status) {
  std::string line = "END ";
  append_number(line, status);
  return line;
}

SoundLine::SoundLine(std::int64_t tick, const SoundEntry& entry) {
  char* const last = text_.data() + text_.size();
  // Each number starts where the last one stopped. The spaces go in without a bounds check, which
  // holds because the longest line takes 20 + 1 + 10 + 1 + 5 = 37 of the 40 characters.
  char* at = std::to_chars(text_.data(), last, tick).ptr;
  *at++ = ' ';
  at = std::to_chars(at, last, entry.frequency).ptr;
  *at++ = ' ';
  at = std::to_chars(at, last, entry.duration).ptr;
  size_ = static_cast<std::size_t>(at - text_.data());
}

}  // namespace vornak::session_log
