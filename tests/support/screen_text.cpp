/*
 * Turns the pixels of a shot back into text by comparing each cell with the font's glyphs.
 * cell_char does the matching; screen_text strings cells together, and screen_row, screen_dump and
 * find_text build on that. Colour plays no part in the matching, as a pixel counts as ink when it
 * is not 0; cell_attribute reads the colour separately.
 */
#include "support/screen_text.h"

#include <array>
#include <vector>

#include "runtime/screen/font.h"

namespace vornak::test {
namespace {

// Codes in the order a match is preferred: printable ASCII first, so a blank reads as ' '.
std::vector<std::uint8_t> preferred_codes() {
  // Each of the 256 codes goes in once, and the first match wins where glyphs look alike. Code 127
  // comes last because its char equals kUnknownCell, so a match with it cannot be told from no
  // match.
  std::vector<std::uint8_t> codes;
  for (int c = 32; c < 127; ++c) codes.push_back(static_cast<std::uint8_t>(c));
  for (int c = 128; c < 256; ++c) codes.push_back(static_cast<std::uint8_t>(c));
  for (int c = 0; c < 32; ++c) codes.push_back(static_cast<std::uint8_t>(c));
  codes.push_back(127);
  return codes;
}

std::uint8_t glyph_row(int height, std::uint8_t code, int y) {
  return height == 8 ? glyph_8x8(code)[static_cast<std::size_t>(y)]
                     : glyph_8x16(code)[static_cast<std::size_t>(y)];
}

}  // namespace

int cell_height(const Shot& shot) {
  return (shot.mode == 1 || shot.mode == 2) ? 8 : 16;
}

int text_rows(const Shot& shot) {
  // Whole cells only: a height of 200 with cells 8 high gives 25 rows.
  return shot.height / cell_height(shot);
}
int text_columns(const Shot& shot) {
  return shot.width / 8;
}

char cell_char(const Shot& shot, int row, int column) {
  const int height = cell_height(shot);
  // A cell outside the picture reads as unknown, so screen_text may run past the right edge and
  // still return `length` characters.
  if (row < 1 || column < 1 || row > text_rows(shot) || column > text_columns(shot)) {
    return kUnknownCell;
  }
  std::array<std::uint8_t, 16> rows{};
  const int x0 = (column - 1) * 8, y0 = (row - 1) * height;
  for (int y = 0; y < height; ++y) {
    std::uint8_t bits = 0;
    for (int x = 0; x < 8; ++x) {
      // Packs a pixel row the way the font stores it, leftmost pixel in the top bit: ink at x 0
      // and x 7 gives 0x81.
      if (shot.at(x0 + x, y0 + y) != 0) bits |= static_cast<std::uint8_t>(0x80 >> x);
    }
    rows[static_cast<std::size_t>(y)] = bits;
  }
  // Built on the first call and kept, since the order does not change.
  static const std::vector<std::uint8_t> codes = preferred_codes();
  for (const std::uint8_t code : codes) {
    bool same = true;
    for (int y = 0; y < height && same; ++y) {
      same = glyph_row(height, code, y) == rows[static_cast<std::size_t>(y)];
    }
    if (same) return static_cast<char>(code);
  }
  return kUnknownCell;
}

std::optional<std::uint8_t> cell_attribute(const Shot& shot, int row, int column) {
  const int height = cell_height(shot);
  std::optional<std::uint8_t> found;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t a = shot.at((column - 1) * 8 + x, (row - 1) * height + y);
      if (a == 0) continue;
      // A second non-zero value makes the cell mixed, which the caller sees as the same nullopt as
      // a blank cell.
      if (found && *found != a) return std::nullopt;
      found = a;
    }
  }
  return found;
}

std::string screen_text(const Shot& shot, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += cell_char(shot, row, column + i);
  return text;
}

std::string screen_row(const Shot& shot, int row) {
  std::string text = screen_text(shot, row, 1, text_columns(shot));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string screen_dump(const Shot& shot) {
  std::string text;
  for (int row = 1; row <= text_rows(shot); ++row) text += screen_row(shot, row) + '\n';
  return text;
}

std::optional<std::pair<int, int>> find_text(const Shot& shot, std::string_view text) {
  for (int row = 1; row <= text_rows(shot); ++row) {
    // The row keeps its trailing blanks, so a text ending in spaces can be found. Each cell gives
    // one char, so offset 0 is column 1. A text that runs over into the next row is not found.
    const std::string line = screen_text(shot, row, 1, text_columns(shot));
    if (const auto at = line.find(text); at != std::string::npos) {
      return std::pair{row, static_cast<int>(at) + 1};
    }
  }
  return std::nullopt;
}

}  // namespace vornak::test
