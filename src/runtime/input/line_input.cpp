#include "runtime/input/line_input.h"

#include <algorithm>

#include "runtime/run_failure.h"

namespace vornak {

namespace {

struct Cell {
  int row = 1, column = 1;  // column is columns + 1 while a wrap is pending
};

// Where the line being edited stands on the screen. It starts at the cell after "? " and
// runs on over the following rows like printed text: the first row holds what fits after the
// prompt, every further row a full width. When the line grows past the bottom of the
// scrolling region the region scrolls and the rows of the line move up with it.
class LineOnScreen {
 public:
  explicit LineOnScreen(Display& display)
      : display_(display),
        start_row_(display.cursor_row()),
        start_column_(display.cursor_column()),
        next_rows_start_(std::min(start_row_ + 1, display.rows())) {}

  // Redraws the line's characters from index `from` on, and blanks the cells that the line
  // no longer covers up to `old_length`.
  void draw(const std::string& line, std::size_t from, std::size_t old_length) {
    const std::size_t end = std::max(line.size(), old_length);
    for (std::size_t i = from; i < end; ++i) {
      const int segment = segment_of(i);
      make_room(segment);
      const std::uint8_t code = i < line.size() ? static_cast<std::uint8_t>(line[i]) : ' ';
      display_.draw_glyph(row_of(segment), column_of(i), code);
    }
  }

  // The text cursor for editing position `index`. Just after the last character of a line
  // that fills its row exactly, the cursor stays on that row with its wrap pending, as it
  // does after printing.
  Cell text_cursor(std::size_t index, std::size_t length) const {
    const int offset = offset_of(index);
    if (index == length && offset > 0 && offset % columns() == 0)
      return {row_of(offset / columns() - 1), columns() + 1};
    return {row_of(segment_of(index)), column_of(index)};
  }

  void show_cursor(std::size_t index, std::size_t length, EditMode mode) {
    Cell cell = text_cursor(index, length);
    if (cell.column > columns()) {
      // A pending wrap: show it at the start of the next row when there is one to show.
      if (cell.row < display_.rows() - 1) {
        cell = {cell.row + 1, 1};
      } else {
        cell.column = columns();
      }
    }
    const int height = display_.cell_height();
    display_.set_cursor_overlay(CursorOverlay{
        mode == EditMode::Insert ? CursorShape::LowerHalf : CursorShape::Underline,
        8 * (cell.column - 1), height * (cell.row - 1), 8, height, display_.foreground()});
  }

  void hide_cursor() { display_.set_cursor_overlay(CursorOverlay{}); }

 private:
  int columns() const { return display_.columns(); }
  int offset_of(std::size_t index) const { return start_column_ - 1 + static_cast<int>(index); }
  int segment_of(std::size_t index) const { return offset_of(index) / columns(); }
  int column_of(std::size_t index) const { return offset_of(index) % columns() + 1; }
  int row_of(int segment) const {
    return segment == 0 ? start_row_ : next_rows_start_ + segment - 1;
  }

  // The first segment stands where the prompt left the cursor, possibly on the last row;
  // only the rows after it can run past the bottom of the scrolling region.
  void make_room(int segment) {
    const int bottom = display_.rows() - 1;
    while (segment > 0 && row_of(segment) > bottom) {
      const Cell saved{display_.cursor_row(), display_.cursor_column()};
      display_.set_cursor(bottom, 1);
      display_.line_end();  // scrolls the region
      display_.set_cursor(saved.row, saved.column);
      // A line begun on the last row keeps its first part there: that row never scrolls.
      if (start_row_ <= bottom) --start_row_;
      --next_rows_start_;
    }
  }

  Display& display_;
  int start_row_;
  int start_column_;
  int next_rows_start_;  // the row of the line's second segment
};

KeyEvent next_key(Console& console) {
  for (;;) {
    if (auto key = console.keys.pop()) return *key;
    if (console.collect_keys() == 0) console.wait(kForever);
  }
}

// Prints text at the cursor, wrapping at the right edge, without first moving a text that
// does not fit to the next row.
void print_wrapping(Display& display, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) display.print_text(text.substr(i, 1), false);
}

[[noreturn]] void break_line(Console& console, LineOnScreen& screen, const LineEditor& editor) {
  console.collect_keys();
  console.keys.clear();
  screen.hide_cursor();
  const std::size_t length = editor.line().size();
  const Cell end = screen.text_cursor(length, length);
  console.display.set_cursor(end.row, end.column);
  print_wrapping(console.display, "*Break*");
  throw RunFailure{ErrorCode::Break, Site::InputLine};
}

// One attempt: prompt, "? ", the edited line.
std::string read_line(Console& console, std::string_view prompt) {
  Display& display = console.display;
  // A wrap left pending by earlier output happens now, so the recorded start is where the
  // prompt really begins.
  if (display.cursor_column() > display.columns()) display.line_end();
  const std::string printed = display.take_printed();
  const InputWait wait{InputWait::Kind::Prompt, display.cursor_row(), display.cursor_column(),
                       prompt, printed};
  print_wrapping(display, prompt);
  print_wrapping(display, "? ");
  display.take_printed();  // the prompt is in the wait already
  return edit_line(console, wait);
}

template <typename Item, typename Parse>
Item read_item(Console& console, std::string_view prompt, Parse parse) {
  Display& display = console.display;
  for (;;) {
    const std::string line = read_line(console, prompt);
    try {
      Item item = parse(line, 0);
      if (item.terminator.kind == Terminator::Kind::EndOfLine) return item;
      display.line_end();
    } catch (const NumberItemError& error) {
      display.line_end();
      display.print_text(error.message(), true);
    }
    display.print_text("Redo from start", true);
  }
}

}  // namespace

std::string upper_case(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string edit_line(Console& console, const InputWait& wait) {
  LineEditor editor;
  LineOnScreen screen(console.display);
  screen.show_cursor(0, 0, editor.mode());
  console.flush_bells();
  console.host.input_wait_begins(wait, console.display.frame());
  for (;;) {
    const EditOutcome outcome = editor.apply(edit_command(next_key(console)));
    if (outcome.bell) console.host.bell();
    if (outcome.changed_from != std::string::npos)
      screen.draw(editor.line(), outcome.changed_from, outcome.old_length);
    if (outcome.kind == EditOutcome::Kind::Break) break_line(console, screen, editor);
    if (outcome.kind == EditOutcome::Kind::Accepted) {
      screen.hide_cursor();
      const Cell cell = screen.text_cursor(editor.cursor(), editor.line().size());
      console.display.set_cursor(cell.row, cell.column);
      console.display.line_end();
      console.display.take_printed();  // the line end just printed is the Enter's
      console.host.line_entered(editor.line());
      return editor.line();
    }
    screen.show_cursor(editor.cursor(), editor.line().size(), editor.mode());
  }
}

std::string input_text(Console& console, std::string_view prompt) {
  return read_item<TextItem>(console, prompt, parse_text_item).item;
}

float input_number(Console& console, std::string_view prompt) {
  return read_item<NumberItem>(console, prompt, parse_number_item).value;
}

}  // namespace vornak
