/*
 * Cuts one item of text out of a typed line. Separators are skipped on both sides of the item, and
 * the index returned is that of the character that stopped the parse, so a comma is still to be
 * stepped over.
 */
#include "runtime/input/text_item.h"

#include <algorithm>

namespace vornak {

bool is_item_separator(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::size_t skip_item_separators(std::string_view line, std::size_t at) {
  while (at < line.size() && is_item_separator(line[at])) ++at;
  return at;
}

Terminator terminator_at(std::string_view line, std::size_t at) {
  if (at >= line.size()) return {};
  const char c = line[at];
  return {c == ',' ? Terminator::Kind::Comma : Terminator::Kind::Other, c};
}

TextItem parse_text_item(std::string_view line, std::size_t start) {
  // A start past the end is clamped to the size, because substr throws for a position beyond it.
  std::size_t at = skip_item_separators(line, std::min(start, line.size()));
  TextItem result;
  if (at < line.size() && line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    const std::size_t end = close == std::string_view::npos ? line.size() : close;
    // Without a closing quote the rest of the line is the item: for "ab with no second quote, end
    // is 3 and the length 3 - 0 - 1 = 2.
    result.item = line.substr(at + 1, end - at - 1);
    at = close == std::string_view::npos ? line.size() : close + 1;
  } else {
    const std::size_t comma = line.find(',', at);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    std::string_view item = line.substr(at, end - at);
    // Only blanks are trimmed: a trailing tab stays part of the item.
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    result.item = item;
    at = end;
  }
  at = skip_item_separators(line, at);
  result.terminator = terminator_at(line, at);
  result.next = at;
  return result;
}

}  // namespace vornak
