// Reading one item of text from a typed line (or from a line of the answers file).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornak {

// What follows an item once blanks are skipped.
struct Terminator {
  enum class Kind : unsigned char { EndOfLine, Comma, Other } kind = Kind::EndOfLine;
  char character = 0;  // the character reached, for Comma and Other
  friend bool operator==(const Terminator&, const Terminator&) = default;
};

struct TextItem {
  std::string item;
  Terminator terminator;
  std::size_t next = 0;  // index of the terminator's character (the line's size at its end)
};

// Blanks, tabs and line feeds, which every item rule skips around items.
bool is_item_separator(char c);
std::size_t skip_item_separators(std::string_view line, std::size_t at);
// The terminator found at `at` (after separators were skipped).
Terminator terminator_at(std::string_view line, std::size_t at);

// A quoted item is everything up to the closing quote; an unquoted one runs to the first
// comma and loses its trailing blanks. There is no limit on the item's length.
TextItem parse_text_item(std::string_view line, std::size_t start);

}  // namespace vornak
