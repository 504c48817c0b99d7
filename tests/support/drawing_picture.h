// Small pictures for the drawing tests: shapes written as rows of characters, read back the
// same way, and pixel sets of one attribute.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/screen/display.h"

namespace vornak::test {

// '.' is attribute 0, '#' attribute 1, 'W' attribute 15, a digit its own attribute.
inline std::uint8_t attribute_of(char c) {
  // The default case does no range check: '7' gives 7, while a character that is neither listed
  // nor a digit gives a meaningless attribute.
  switch (c) {
    case '.':
      return 0;
    case '#':
      return 1;
    case 'W':
      return 15;
    default:
      return static_cast<std::uint8_t>(c - '0');
  }
}

inline char char_of(std::uint8_t attribute) {
  switch (attribute) {
    case 0:
      return '.';
    case 1:
      return '#';
    case 15:
      return 'W';
    default:
      // Attributes 10 to 14 and those above 15 all read back as '?', so they cannot be told apart
      // in rows.
      return attribute < 10 ? static_cast<char>('0' + attribute) : '?';
  }
}

inline Display display_in_mode(int mode) {
  Display display;
  display.set_screen_mode(mode);
  return display;
}

// Writes every character of the rows, so '.' overwrites with attribute 0 and is not transparent.
// Rows may differ in length, but the block must lie on the screen.
inline void draw_rows(Display& display, int x0, int y0, const std::vector<std::string>& rows) {
  auto pixels = display.mutable_pixels();
  for (int dy = 0; dy < static_cast<int>(rows.size()); ++dy) {
    for (int dx = 0; dx < static_cast<int>(rows[dy].size()); ++dx) {
      // On a 320 pixel wide screen, x0 = 10, y0 = 2, dy = 1 and dx = 3 give index 3 * 320 + 13 =
      // 973.
      pixels[static_cast<std::size_t>((y0 + dy) * display.width() + x0 + dx)] =
          attribute_of(rows[dy][dx]);
    }
  }
}

// Gives '.' and '#' for attributes 0 and 1 even where they were drawn as '0' and '1', so expected
// rows must use the symbols.
inline std::vector<std::string> read_rows(const Display& display, int x0, int y0, int width,
                                          int height) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + height; ++y) {
    std::string row;
    for (int x = x0; x < x0 + width; ++x) row += char_of(display.pixel(x, y));
    rows.push_back(row);
  }
  return rows;
}

inline void fill_screen(Display& display, std::uint8_t attribute) {
  for (auto& p : display.mutable_pixels()) p = attribute;
}

using PixelSet = std::set<std::pair<int, int>>;

// Holds (x, y) pairs in a set, so two shapes compare equal whatever order their pixels were drawn
// in.
inline PixelSet pixels_of(const Display& display, std::uint8_t attribute) {
  PixelSet set;
  for (int y = 0; y < display.height(); ++y) {
    for (int x = 0; x < display.width(); ++x) {
      if (display.pixel(x, y) == attribute) set.insert({x, y});
    }
  }
  return set;
}

inline int count_of(const Display& display, std::uint8_t attribute) {
  int n = 0;
  for (auto p : display.pixels()) n += p == attribute ? 1 : 0;
  return n;
}

}  // namespace vornak::test
