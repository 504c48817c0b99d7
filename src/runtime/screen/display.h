// The one display of the run: screen mode, attribute grid, colour mapping, foreground,
// text cursor and scrolling region; and the text operations every screen uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "port/host.h"

namespace vornak {

// The sixteen standard colours, levels 0..63.
extern const std::array<Rgb6, 16> kStandardColours;

class Display {
 public:
  // Mode 0: the host's start-up text display (80 x 25 cells of 8 x 16, 640 x 400 pixels).
  Display();

  int mode() const { return mode_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cell_height() const { return cell_height_; }
  int max_attribute() const;  // 3, 1 or 15 (15 in mode 0)

  // The picture. mutable_pixels() marks it changed.
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  std::span<std::uint8_t> mutable_pixels();
  std::uint8_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Colour mapping.
  std::array<Rgb6, 16> colour_mapping() const;         // attribute -> colour as shown now
  Rgb6 palette_entry(int attribute) const;             // mode 12 palette entry 0..15
  void set_palette_entry(int attribute, Rgb6 colour);  // mode 12; marks the picture changed
  int background() const { return background_; }       // mode 1
  int palette_selection() const { return palette_selection_; }  // mode 1

  // The foreground attribute, which is also the default colour of drawing operations.
  std::uint8_t foreground() const { return foreground_; }

  // The text operations. Bad arguments raise RunFailure(IllegalFunctionCall).
  void set_screen_mode(int mode);
  // Back to the start-up display (mode 0) at the end of the run: cleared, cursor home.
  void restore_startup_mode();
  void clear_screen();
  // Mode 1: background and palette. Mode 12: the foreground only (a second argument fails).
  // Mode 2 (and mode 0): always fails.
  void set_color(int first, std::optional<int> second = std::nullopt);
  void locate(int row, int column);
  void print_text(std::string_view text, bool line_end);
  void tab_to(int column);
  void line_end();

  // The text cursor; the column is columns() + 1 while a wrap is pending.
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  // Moves the cursor without checks (for the line editor and command output).
  void set_cursor(int row, int column);

  // Draws one character cell: glyph pixels in the foreground, the rest attribute 0.
  // Control codes are drawn as their glyphs. Row and column must be on the screen.
  void draw_glyph(int row, int column, std::uint8_t code);

  // Beeps asked for by code 7 since the last call.
  int take_bells();

  // The text printed since the last call, for hosts that speak it: the characters as
  // printed, a line end as '\n', wraps and cursor moves left out; at most the last
  // kPrintedKept bytes.
  static constexpr std::size_t kPrintedKept = 4096;
  std::string take_printed();

  // The cursor overlay the presenter shows (set by the line editor).
  void set_cursor_overlay(const CursorOverlay& overlay);

  // A view for the host; valid until the display changes mode.
  Frame frame() const;
  std::uint64_t version() const { return version_; }

 private:
  void reset_for_mode(int mode);
  void scroll_up();
  void print_char(std::uint8_t code);
  // Moves to the next row, scrolling at the bottom (line_end without noting it as text).
  void next_row();
  void note_printed(char ch);
  void control_char(std::uint8_t code);
  void touch() { ++version_; }

  int mode_ = 0;
  int width_ = 640, height_ = 400, rows_ = 25, columns_ = 80, cell_height_ = 16;
  std::vector<std::uint8_t> pixels_;
  std::array<Rgb6, 16> palette_{};
  int background_ = 0;
  int palette_selection_ = 1;
  std::uint8_t foreground_ = 15;
  int cursor_row_ = 1, cursor_column_ = 1;
  int bells_ = 0;
  std::string printed_;
  CursorOverlay overlay_{};
  std::uint64_t version_ = 1;
};

}  // namespace vornak
