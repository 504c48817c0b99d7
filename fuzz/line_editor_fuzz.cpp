// The line editor at a prompt, fed key sequences decoded from the fuzzer's bytes, on a host
// whose keyboard is the fuzzer. After every key the line stays within 255 characters and
// the cursor within it, and a model of the editing keys agrees with what the editor did;
// between keys the screen shows the line where it stands.
//
// Input: three bytes of set-up, then keys.
//   byte 0: bits 0-1 the screen mode (1, 2, 12, or the start-up display), bits 2-3 the
//           operation (edit_line, input_text, input_number), bit 4 all keys typed ahead,
//           bits 5-7 the foreground in mode 12.
//   byte 1, 2: row and column of the prompt; in the prompting operations byte 2 is also
//           the prompt's length.
//   keys: as decode_keys (line_editor_model.h) reads them; every Key kind can be made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "host/sim/sim_host.h"
#include "line_editor_model.h"
#include "port/host.h"
#include "runtime/console.h"
#include "runtime/input/line_editor.h"
#include "runtime/input/line_input.h"
#include "runtime/input/number_item.h"
#include "runtime/input/text_item.h"
#include "runtime/run_failure.h"
#include "runtime/screen/font.h"

// Code the fuzzer should not steer by (clang's coverage only).
#if defined(__clang__)
#define VORNAK_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define VORNAK_NO_COVERAGE
#endif

namespace {

using vornak::Key;
using vornak::KeyEvent;
using vornak::fuzz::ModelEditor;
using vornak::fuzz::Outcome;

// --- The host: a keyboard fed from the input, and checks whenever the program waits ------------

struct NoKeysLeft {};

class Prompt;

// The simulated host with the fuzzer for a keyboard: one key goes down at each wait, or all
// of them before the prompt when they were typed ahead; every wait checks the prompt first.
class Keyboard {
 public:
  Keyboard(std::vector<KeyEvent> keys, bool typed_ahead, Prompt& prompt);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  vornak::SimHost sim;

 private:
  void press_next();

  std::deque<KeyEvent> keys_;
  Prompt& prompt_;
};

// The prompt being answered: the model editor, where its line began, and the keys it has
// been given, so the host can check the screen and the editor against the model.
class Prompt {
 public:
  using Accepts = bool (*)(const std::string& line);

  // `accepts` says whether the prompt takes a line (edit_line takes every line).
  explicit Prompt(Accepts accepts) : accepts_(accepts) {}
  void watch(const vornak::Display& display) { display_ = &display; }

  // A prompt starts waiting for its line at the cursor. Before a second attempt, the first
  // must have ended with a line the prompt refuses.
  void begin() {
    if (attempts > 0) {
      FUZZ_CHECK(catch_up() == Outcome::Accepted);
      FUZZ_CHECK(!accepts_(editor.line));
    }
    bells += editor.bells;
    editor = ModelEditor{};
    row_ = display_->cursor_row();
    column_ = display_->cursor_column();
    ++attempts;
  }
  // The bells the model rang, over all attempts so far.
  int model_bells() const { return bells + editor.bells; }

  // A key went to the program: the model takes it too.
  void key_taken(const KeyEvent& key) {
    // Modifier keys alone end pauses but never reach the editor.
    if (key.key == Key::Modifier) return;
    pending_.push_back(key);
  }

  // Between keys: the model catches up with the keys the editor has had, and the screen
  // shows the model's line.
  void check_between_keys() {
    catch_up();
    FUZZ_CHECK(editor.line.size() <= vornak::kMaxLineLength);
    FUZZ_CHECK(editor.cursor <= editor.line.size());
    check_screen();
  }

  // Runs the model over the keys given since the last look; returns how the last one ended.
  Outcome catch_up() {
    Outcome outcome = Outcome::Editing;
    while (!pending_.empty()) {
      outcome = editor.apply(pending_.front());
      pending_.pop_front();
      FUZZ_CHECK(editor.line.size() <= vornak::kMaxLineLength);
      FUZZ_CHECK(editor.cursor <= editor.line.size());
      if (outcome != Outcome::Editing) break;
    }
    return outcome;
  }
  ModelEditor editor;
  int attempts = 0;

 private:
  // The line's cells, as the line has pushed the screen up: the first part after the "? ",
  // the rest on full rows below, the whole moved up by as many rows as the longest line
  // needed beyond the last scrolling row.
  void check_screen() const {
    const vornak::Display& display = *display_;
    const int rows = display.rows(), columns = display.columns();
    const int last_scrolling_row = rows - 1;
    if (row_ > last_scrolling_row || row_ < 1) return;  // the last row never scrolls
    auto segment = [&](std::size_t i) { return (column_ - 1 + static_cast<int>(i)) / columns; };
    int scrolled = 0;
    if (editor.longest > 0)
      scrolled = std::max(0, row_ + segment(editor.longest - 1) - last_scrolling_row);
    const std::uint8_t ink = display.foreground();
    for (std::size_t i = 0; i < editor.longest; ++i) {
      const int row = row_ + segment(i) - scrolled;
      const int column = (column_ - 1 + static_cast<int>(i)) % columns + 1;
      if (row < 1) continue;  // scrolled off the top
      const std::uint8_t code =
          i < editor.line.size() ? static_cast<std::uint8_t>(editor.line[i]) : ' ';
      if (!cell_shows(display, row, column, code, ink)) {
        std::fprintf(stderr, "cell %d,%d (index %zu of \"%s\") does not show code %d\n", row,
                     column, i, editor.line.c_str(), code);
        FUZZ_CHECK(!"the screen shows the line");
      }
    }
    // The cursor overlay stands on the screen, shaped by the mode, and on the character
    // under the cursor when there is one.
    const vornak::CursorOverlay cursor = display.frame().cursor;
    FUZZ_CHECK(cursor.shape ==
               (editor.insert ? vornak::CursorShape::LowerHalf : vornak::CursorShape::Underline));
    FUZZ_CHECK(cursor.x >= 0 && cursor.x + 8 <= display.width());
    FUZZ_CHECK(cursor.y >= 0 && cursor.y + display.cell_height() <= display.height());
    if (editor.cursor < editor.line.size()) {
      const int row = row_ + segment(editor.cursor) - scrolled;
      const int column = (column_ - 1 + static_cast<int>(editor.cursor)) % columns + 1;
      if (row >= 1) {
        FUZZ_CHECK(cursor.x == 8 * (column - 1));
        FUZZ_CHECK(cursor.y == display.cell_height() * (row - 1));
      }
    }
  }

  // Compares the cell's pixels with the glyph. Left out of the coverage the fuzzer steers
  // by: it is the check, not the code under test, and it runs a lot.
  VORNAK_NO_COVERAGE static bool cell_shows(const vornak::Display& display, int row, int column,
                                            std::uint8_t code, std::uint8_t ink) {
    const int height = display.cell_height();
    const std::size_t width = static_cast<std::size_t>(display.width());
    const std::uint8_t* cell = display.pixels().data() +
                               static_cast<std::size_t>(height * (row - 1)) * width +
                               static_cast<std::size_t>(8 * (column - 1));
    const std::uint8_t* glyph =
        height == 16 ? vornak::glyph_8x16(code).data() : vornak::glyph_8x8(code).data();
    for (int y = 0; y < height; ++y, cell += width) {
      std::uint8_t want[8];
      for (int x = 0; x < 8; ++x) want[x] = (glyph[y] & (0x80 >> x)) != 0 ? ink : 0;
      if (std::memcmp(cell, want, 8) != 0) return false;
    }
    return true;
  }

  Accepts accepts_;
  const vornak::Display* display_ = nullptr;
  int row_ = 1, column_ = 1;
  int bells = 0;
  std::deque<KeyEvent> pending_;
};

vornak::SimHostOptions quiet() {
  vornak::SimHostOptions options;
  options.keep_shots = false;
  options.keep_logs = false;
  return options;
}

Keyboard::Keyboard(std::vector<KeyEvent> keys, bool typed_ahead, Prompt& prompt)
    : sim({}, quiet()), keys_(keys.begin(), keys.end()), prompt_(prompt) {
  sim.set_input_wait_observer(
      [this](const vornak::InputWait&, const vornak::Frame&) { prompt_.begin(); });
  sim.set_wait_observer([this](const vornak::Frame&, vornak::Cycles) {
    prompt_.check_between_keys();
    if (keys_.empty()) throw NoKeysLeft{};
    press_next();
  });
  while (typed_ahead && !keys_.empty()) press_next();
}

void Keyboard::press_next() {
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  sim.press({key});
  prompt_.key_taken(key);
}

// --- The operations ---------------------------------------------------------------------------

enum class Operation { EditLine, InputText, InputNumber };

struct Setup {
  int mode = 1;
  Operation operation = Operation::EditLine;
  bool typed_ahead = false;
  int foreground = 15;
  std::uint8_t row = 0, column = 0;
};

Setup read_setup(std::span<const std::uint8_t> bytes) {
  Setup s;
  static constexpr int kModes[4] = {1, 2, 12, 0};
  s.mode = kModes[bytes[0] & 3];
  const int operation = (bytes[0] >> 2) & 3;
  s.operation = operation == 1   ? Operation::InputText
                : operation == 2 ? Operation::InputNumber
                                 : Operation::EditLine;
  s.typed_ahead = (bytes[0] & 0x10) != 0;
  s.foreground = 8 + (bytes[0] >> 5);
  s.row = bytes[1];
  s.column = bytes[2];
  return s;
}

// What the prompts give back for a line they accept.
std::optional<std::string> text_of(const std::string& line) {
  const vornak::TextItem item = vornak::parse_text_item(line, 0);
  if (item.terminator.kind != vornak::Terminator::Kind::EndOfLine) return std::nullopt;
  return item.item;
}
std::optional<float> number_of(const std::string& line) {
  try {
    const vornak::NumberItem item = vornak::parse_number_item(line, 0);
    if (item.terminator.kind == vornak::Terminator::Kind::EndOfLine) return item.value;
  } catch (const vornak::NumberItemError&) {
  }
  return std::nullopt;
}

Prompt::Accepts accepts_for(Operation operation) {
  switch (operation) {
    case Operation::InputText:
      return [](const std::string& line) { return text_of(line).has_value(); };
    case Operation::InputNumber:
      return [](const std::string& line) { return number_of(line).has_value(); };
    case Operation::EditLine:
      break;
  }
  return [](const std::string&) { return true; };
}

void run(const Setup& setup, std::vector<KeyEvent> keys) {
  Prompt prompt(accepts_for(setup.operation));
  Keyboard keyboard(std::move(keys), setup.typed_ahead, prompt);
  vornak::Console console(keyboard.sim);
  vornak::Display& display = console.display;
  prompt.watch(display);
  if (setup.mode != 0) display.set_screen_mode(setup.mode);
  if (setup.mode == 12) display.set_color(setup.foreground);

  const int row = 1 + setup.row % display.rows();
  try {
    if (setup.operation == Operation::EditLine) {
      // Anywhere on the screen, a pending wrap at the end of a row included.
      display.set_cursor(row, 1 + setup.column % (display.columns() + 1));
      const std::string line = vornak::edit_line(console, vornak::InputWait{});
      FUZZ_CHECK(prompt.catch_up() == Outcome::Accepted);
      FUZZ_CHECK(line == prompt.editor.line);
    } else {
      display.locate(row, 1 + setup.column % display.columns());
      const std::string text(setup.column % 97, 'P');
      if (setup.operation == Operation::InputText) {
        const std::string answer = vornak::input_text(console, text);
        FUZZ_CHECK(prompt.catch_up() == Outcome::Accepted);
        FUZZ_CHECK(text_of(prompt.editor.line) == answer);
      } else {
        const float answer = vornak::input_number(console, text);
        FUZZ_CHECK(prompt.catch_up() == Outcome::Accepted);
        const std::optional<float> expected = number_of(prompt.editor.line);
        FUZZ_CHECK(expected.has_value());
        FUZZ_CHECK(std::memcmp(&*expected, &answer, sizeof answer) == 0);
      }
    }
  } catch (const vornak::RunFailure& failure) {
    FUZZ_CHECK(failure.code == vornak::ErrorCode::Break);
    FUZZ_CHECK(failure.site == vornak::Site::InputLine);
    FUZZ_CHECK(prompt.catch_up() == Outcome::Break);
  } catch (const NoKeysLeft&) {
    FUZZ_CHECK(prompt.catch_up() == Outcome::Editing);
  }
  FUZZ_CHECK(keyboard.sim.bells() == prompt.model_bells());
  FUZZ_CHECK(display.cursor_row() >= 1 && display.cursor_row() <= display.rows());
  FUZZ_CHECK(display.cursor_column() >= 1 && display.cursor_column() <= display.columns() + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 3) return 0;
  const std::span<const std::uint8_t> input(bytes, size);
  run(read_setup(input), vornak::fuzz::decode_keys(input.subspan(3)));
  return 0;
}
