/*
 * Keeps the picture as one attribute byte per pixel and draws text into it at a cursor that counts
 * from 1. Text goes from print_text through print_char to draw_glyph, while control codes branch
 * off to move the cursor, clear or scroll. What was printed is also gathered as plain text until
 * take_printed empties it. Changes to pixels, colours or the cursor overlay call touch(), and
 * frame() puts the picture together with the colours its mode gives the attributes.
 */
#include "runtime/screen/display.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/run_failure.h"
#include "runtime/screen/font.h"

namespace vornak {

// Levels run from 0 to 63. Colours 8 to 15 are 0 to 7 with 21 added to each level, except that 6
// has half the green its partner 14 would suggest.
const std::array<Rgb6, 16> kStandardColours = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

namespace {

struct ModeShape {
  int width, height, rows, columns, cell_height;
  std::uint8_t max_attribute;
};

// Width is columns * 8 and height is rows * cell_height in every mode (30 * 16 = 480 in mode 12).
// draw_glyph needs this to keep its cells inside the pixels.
ModeShape shape_of(int mode) {
  switch (mode) {
    case 1:
      return {320, 200, 25, 40, 8, 3};
    case 2:
      return {640, 200, 25, 80, 8, 1};
    case 12:
      return {640, 480, 30, 80, 16, 15};
    default:  // the start-up text display
      return {640, 400, 25, 80, 16, 15};
  }
}

// Mode 1's two palettes for attributes 1, 2, 3, as standard colour numbers.
constexpr std::array<std::array<int, 3>, 2> kMode1Palettes = {{{10, 12, 14}, {11, 13, 15}}};

[[noreturn]] void fail(Site site) {
  throw RunFailure{ErrorCode::IllegalFunctionCall, site};
}

// These codes act instead of drawing; other codes below 32 are drawn as glyphs. control_char needs
// a case for each code listed here.
bool is_control(std::uint8_t code) {
  switch (code) {
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 28:
    case 29:
    case 30:
    case 31:
      return true;
    default:
      return false;
  }
}

}  // namespace

Display::Display() {
  reset_for_mode(0);
}

int Display::max_attribute() const {
  return shape_of(mode_).max_attribute;
}

std::span<std::uint8_t> Display::mutable_pixels() {
  // The change is noted before the caller writes, so take a new span for each drawing. A mode
  // change reassigns the pixels and can leave an old span dangling.
  touch();
  return pixels_;
}

std::array<Rgb6, 16> Display::colour_mapping() const {
  std::array<Rgb6, 16> mapping{};
  switch (mode_) {
    case 1: {
      const auto& palette = kMode1Palettes[static_cast<std::size_t>(palette_selection_)];
      // Only attributes 0..3 exist; the rest repeat them as the hardware would.
      for (std::size_t a = 0; a < mapping.size(); ++a) {
        // With palette 1, attribute 6 gives low = 2 and so standard colour 13.
        const std::size_t low = a & 3;
        mapping[a] = low == 0 ? kStandardColours[static_cast<std::size_t>(background_)]
                              : kStandardColours[static_cast<std::size_t>(palette[low - 1])];
      }
      break;
    }
    case 2:
      for (std::size_t a = 0; a < mapping.size(); ++a)
        mapping[a] = (a & 1) != 0 ? kStandardColours[15] : kStandardColours[0];
      break;
    case 12:
      mapping = palette_;
      break;
    default:
      mapping = kStandardColours;
      break;
  }
  return mapping;
}

Rgb6 Display::palette_entry(int attribute) const {
  // Wraps the attribute where set_palette_entry rejects it: 17 reads entry 1.
  return palette_[static_cast<std::size_t>(attribute & 15)];
}

void Display::set_palette_entry(int attribute, Rgb6 colour) {
  if (attribute < 0 || attribute > 15) fail(Site::SetPalette);
  palette_[static_cast<std::size_t>(attribute)] = colour;
  touch();
}

void Display::set_screen_mode(int mode) {
  if (mode != 1 && mode != 2 && mode != 12) fail(Site::SetScreenMode);
  // Asking for the current mode keeps the picture, cursor and colours.
  if (mode == mode_) return;
  reset_for_mode(mode);
}

void Display::restore_startup_mode() {
  if (mode_ != 0) reset_for_mode(0);
}

// Bells and printed text not yet taken survive a mode change; the picture, colours, cursor and
// overlay do not.
void Display::reset_for_mode(int mode) {
  const ModeShape shape = shape_of(mode);
  mode_ = mode;
  width_ = shape.width;
  height_ = shape.height;
  rows_ = shape.rows;
  columns_ = shape.columns;
  cell_height_ = shape.cell_height;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  palette_ = kStandardColours;
  background_ = 0;
  palette_selection_ = 1;
  foreground_ = shape.max_attribute;
  cursor_row_ = 1;
  cursor_column_ = 1;
  overlay_ = {};
  touch();
}

void Display::clear_screen() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  cursor_row_ = 1;
  cursor_column_ = 1;
  touch();
}

void Display::set_color(int first, std::optional<int> second) {
  auto byte = [](int value) { return value >= 0 && value <= 255; };
  switch (mode_) {
    case 1:
      if (!byte(first) || (second && !byte(*second))) fail(Site::SetColor);
      // Values up to 255 wrap: 17 selects background 1, and a second value of 4 selects palette 0.
      background_ = first % 16;
      if (second) palette_selection_ = *second % 2;
      touch();
      return;
    case 12:
      if (first < 0 || first > 15 || second) fail(Site::SetColor);
      // Only glyphs drawn later use the new ink, so the picture has not changed and touch() is not
      // needed.
      foreground_ = static_cast<std::uint8_t>(first);
      return;
    default:
      fail(Site::SetColor);
  }
}

void Display::locate(int row, int column) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) fail(Site::Locate);
  cursor_row_ = row;
  cursor_column_ = column;
}

// Nothing is checked here, so a caller can put back column columns_ + 1, a pending wrap that
// locate would refuse.
void Display::set_cursor(int row, int column) {
  cursor_row_ = row;
  cursor_column_ = column;
}

void Display::print_text(std::string_view text, bool line_end) {
  // At column 75 of 80 there is room for 80 - 74 = 6 characters, so a text of 7 starts on the next
  // row. At column 1 a longer text starts at once and wraps in print_char. Neither kind of wrap is
  // noted as a printed line end.
  const int room = columns_ - (cursor_column_ - 1);
  if (!text.empty() && static_cast<long>(text.size()) > room && cursor_column_ != 1) next_row();
  for (char ch : text) {
    print_char(static_cast<std::uint8_t>(ch));
    note_printed(ch);
  }
  if (line_end) this->line_end();
}

void Display::print_char(std::uint8_t code) {
  if (is_control(code)) {
    control_char(code);
    return;
  }
  // Filling the last column leaves the cursor at columns_ + 1, and the row changes only when
  // another glyph comes. A line end after a full row therefore moves down one row, not two.
  if (cursor_column_ > columns_) next_row();  // the pending wrap
  draw_glyph(cursor_row_, cursor_column_, code);
  ++cursor_column_;
}

void Display::control_char(std::uint8_t code) {
  // The bottom row lies outside the scrolling area: codes 28 to 31 neither enter nor leave it.
  const int last_scrolling_row = rows_ - 1;
  switch (code) {
    case 7:
      ++bells_;
      break;
    case 9:
      // Prints at least one blank: column 3 goes to 9, and column 9 goes to 17.
      do {
        print_char(' ');
      } while ((cursor_column_ - 1) % 8 != 0);
      break;
    case 10:
    case 13:
      next_row();
      break;
    case 11:
      cursor_row_ = 1;
      cursor_column_ = 1;
      break;
    case 12: {
      // Unlike clear_screen, this leaves the bottom row: mode 1 clears 24 * 8 * 320 = 61440 of its
      // 64000 bytes.
      const std::size_t region = static_cast<std::size_t>(last_scrolling_row) *
                                 static_cast<std::size_t>(cell_height_) *
                                 static_cast<std::size_t>(width_);
      std::memset(pixels_.data(), 0, region);
      cursor_row_ = 1;
      cursor_column_ = 1;
      touch();
      break;
    }
    case 28:  // right
      if (cursor_column_ < columns_) {
        ++cursor_column_;
      } else if (cursor_row_ < last_scrolling_row) {
        ++cursor_row_;
        cursor_column_ = 1;
      }
      break;
    case 29:  // left
      if (cursor_column_ > 1) {
        --cursor_column_;
      } else if (cursor_row_ > 1 && cursor_row_ < rows_) {
        --cursor_row_;
        cursor_column_ = columns_;
      }
      break;
    case 30:  // up
      if (cursor_row_ > 1 && cursor_row_ < rows_) --cursor_row_;
      break;
    case 31:  // down
      if (cursor_row_ < last_scrolling_row) ++cursor_row_;
      break;
    default:
      break;
  }
}

void Display::line_end() {
  next_row();
  note_printed('\n');
}

void Display::note_printed(char ch) {
  switch (ch) {
    case '\t':
      ch = ' ';
      break;
    case '\r':
      ch = '\n';
      break;
    case '\n':
      break;
    default:
      // The bell, cursor moves and the page clear say nothing.
      if (is_control(static_cast<std::uint8_t>(ch))) return;
  }
  // Drops the oldest characters so that the text holds exactly kPrintedKept after the append.
  if (printed_.size() >= kPrintedKept) printed_.erase(0, printed_.size() - kPrintedKept + 1);
  printed_ += ch;
}

std::string Display::take_printed() {
  return std::exchange(printed_, {});
}

void Display::next_row() {
  cursor_column_ = 1;
  // From the bottom row this also scrolls, and the cursor lands on the row above it.
  if (cursor_row_ < rows_ - 1) {
    ++cursor_row_;
  } else {
    scroll_up();
    cursor_row_ = rows_ - 1;
  }
}

void Display::scroll_up() {
  // Text rows 2 .. rows-1 move up one cell; row rows-1 is cleared; the last row stays.
  const std::size_t row_bytes =
      static_cast<std::size_t>(cell_height_) * static_cast<std::size_t>(width_);
  const std::size_t moved = static_cast<std::size_t>(rows_ - 2) * row_bytes;
  // Source and target overlap, which memmove allows and memcpy does not.
  std::memmove(pixels_.data(), pixels_.data() + row_bytes, moved);
  std::memset(pixels_.data() + moved, 0, row_bytes);
  touch();
}

void Display::tab_to(int column) {
  // Columns past the right edge wrap and those below 1 count as 1: on 80 columns, 85 becomes 5.
  const int target = (std::max(column, 1) - 1) % columns_ + 1;
  int spaces = target - cursor_column_;
  // The target is already behind the cursor: from column 10 to 5, this goes to the next row and
  // prints 4 blanks.
  if (cursor_column_ > target) {
    next_row();
    spaces = target - 1;
  }
  // One blank keeps the words on either side apart.
  if (spaces > 0) note_printed(' ');
  // print_char does not note what it draws, so the whole gap counts as the single blank above.
  for (int i = 0; i < spaces; ++i) print_char(' ');
}

void Display::draw_glyph(int row, int column, std::uint8_t code) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
  const std::uint8_t ink = foreground_;
  const std::size_t stride = static_cast<std::size_t>(width_);
  std::uint8_t* cell = pixels_.data() +
                       static_cast<std::size_t>((row - 1) * cell_height_) * stride +
                       static_cast<std::size_t>((column - 1) * 8);
  auto draw_rows = [&](auto glyph) {
    for (std::uint8_t bits : glyph) {
      // The highest bit is the leftmost pixel. Clear bits write 0, so a glyph fully replaces what
      // its cell held.
      for (int x = 0; x < 8; ++x) cell[x] = (bits & (0x80 >> x)) != 0 ? ink : 0;
      cell += stride;
    }
  };
  if (cell_height_ == 16)
    draw_rows(glyph_8x16(code));
  else
    draw_rows(glyph_8x8(code));
  touch();
}

int Display::take_bells() {
  const int bells = bells_;
  bells_ = 0;
  return bells;
}

void Display::set_cursor_overlay(const CursorOverlay& overlay) {
  // Setting an equal overlay again is not a change and must not reach touch().
  const bool same = overlay.shape == overlay_.shape && overlay.x == overlay_.x &&
                    overlay.y == overlay_.y && overlay.width == overlay_.width &&
                    overlay.height == overlay_.height && overlay.attribute == overlay_.attribute;
  if (same) return;
  overlay_ = overlay;
  touch();
}

Frame Display::frame() const {
  Frame f;
  f.mode = mode_;
  f.width = width_;
  f.height = height_;
  f.pixels = pixels_;
  f.colours = colour_mapping();
  f.border = mode_ == 1 ? kStandardColours[static_cast<std::size_t>(background_)] : Rgb6{};
  f.cursor = overlay_;
  f.version = version_;
  return f;
}

}  // namespace vornak
