// Reading the text a shot shows, cell by cell, by matching glyphs of the program's font.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/common/shot.h"

namespace vornak::test {

// Stands for a cell that matches no glyph (drawing, or a glyph in mixed colours).
inline constexpr char kUnknownCell = '\x7f';

// The height of a text cell in the shot's mode: 8 in modes 1 and 2, else 16.
int cell_height(const Shot& shot);
int text_rows(const Shot& shot);
int text_columns(const Shot& shot);

// The character in a cell (row and column from 1): the glyph whose pixels are exactly the
// cell's non-zero pixels. Blank cells read as ' '.
char cell_char(const Shot& shot, int row, int column);
// The attribute the cell's glyph is drawn in; nullopt for a blank or mixed cell.
std::optional<std::uint8_t> cell_attribute(const Shot& shot, int row, int column);

// `length` cells from (row, column) on.
std::string screen_text(const Shot& shot, int row, int column, int length);
// A whole row, trailing blanks removed.
std::string screen_row(const Shot& shot, int row);
// The whole screen, one line per row, trailing blanks removed (for failure messages).
std::string screen_dump(const Shot& shot);
// The first (row, column) where `text` stands.
std::optional<std::pair<int, int>> find_text(const Shot& shot, std::string_view text);

}  // namespace vornak::test
