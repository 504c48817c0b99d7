#include "host/common/spoken_text.h"

#include <algorithm>

#include "cp437/cp437.h"

namespace vornak {

namespace {

bool worth_saying(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

bool ends_sentence(char c) {
  return c == '.' || c == '?' || c == '!' || c == ':' || c == ';';
}

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

std::vector<std::string> lines_worth_saying(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = trimmed(text.substr(0, end));
    if (worth_saying(line)) lines.emplace_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

}  // namespace

std::string SpokenText::at_input_wait(const InputWait& wait) {
  std::vector<std::string> said = lines_worth_saying(wait.printed);
  // A menu or list said before and shown again (after a message, say) ends the block: only
  // what comes before it is new. A list is two lines or more.
  std::size_t common = 0;
  while (common < said.size() && common < last_list_.size() &&
         said[said.size() - 1 - common] == last_list_[last_list_.size() - 1 - common]) {
    ++common;
  }
  if (common >= 2) {
    last_list_.assign(said.end() - static_cast<std::ptrdiff_t>(common), said.end());
    said.resize(said.size() - common);
  } else if (said.size() >= 2) {
    last_list_ = said;
  }
  if (wait.kind == InputWait::Kind::Prompt && worth_saying(wait.prompt)) {
    said.emplace_back(trimmed(wait.prompt));
  }
  // Lines become sentences, so that a voice pauses between them as a reader would.
  std::string words;
  for (const std::string& line : said) {
    if (!words.empty()) words += ends_sentence(words.back()) ? " " : ". ";
    words += utf8_from_cp437(line);
  }
  return words;
}

std::string SpokenText::at_line_entered(std::string_view line) const {
  const std::string_view typed = trimmed(line);
  return typed.empty() ? std::string() : utf8_from_cp437(typed);
}

}  // namespace vornak
