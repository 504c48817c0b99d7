// A small host for the line input tests: key-downs come from a queue, time stands still,
// and waiting with no key left is a test failure (the editor would block for ever).
#pragma once

#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/posix/posix_files.h"
#include "host/common/shot.h"
#include "support/screen_text.h"

namespace vornak::testing {

struct NoKeysLeft : std::runtime_error {
  NoKeysLeft() : std::runtime_error("waited for a key with none left") {}
};

// One piece of typing: a text (each byte one Character key, '\r' Enter), a named key, or
// an exact key event.
struct Typing {
  Typing(const char* text) : keys(from_text(text)) {}
  Typing(std::string_view text) : keys(from_text(text)) {}
  Typing(const std::string& text) : keys(from_text(text)) {}
  Typing(Key key) : keys{KeyEvent{key, 0}} {}
  Typing(KeyEvent event) : keys{event} {}

  static std::vector<KeyEvent> from_text(std::string_view text) {
    std::vector<KeyEvent> events;
    for (char c : text) {
      if (c == '\r')
        events.push_back({Key::Enter, 0});
      else
        events.push_back({Key::Character, static_cast<std::uint8_t>(c)});
    }
    return events;
  }
  std::vector<KeyEvent> keys;
};

inline std::vector<KeyEvent> keys(std::initializer_list<Typing> typing) {
  std::vector<KeyEvent> events;
  for (const Typing& t : typing) events.insert(events.end(), t.keys.begin(), t.keys.end());
  return events;
}

// Ctrl+letter, as the host delivers it: the control code as a character.
inline KeyEvent ctrl(char letter) {
  return {Key::Character, static_cast<std::uint8_t>(letter & 0x1F)};
}

struct RecordedWait {
  InputWait::Kind kind;
  int row, column;
  std::string prompt;
  CursorOverlay cursor;  // the editing cursor the frame showed at that moment
  Shot shot;
};

class LineTestHost final : public Host {
 public:
  // Keys that go down at the start of the next prompts, one batch per prompt, like a user
  // who waits for each prompt before typing.
  std::deque<std::vector<KeyEvent>> typed_at_prompt;
  // Keys that go down each time the program waits, one batch per wait, so a test can look
  // at the picture between keys.
  std::deque<std::vector<KeyEvent>> typed_on_wait;
  // Keys already down and not yet taken.
  std::deque<KeyEvent> pending;

  // The picture and the cursor at each wait.
  std::vector<Shot> shots_at_wait;
  std::vector<CursorOverlay> cursors_at_wait;

  std::vector<RecordedWait> waits;
  int bells = 0;

  Cycles now() override { return 0; }
  TimeOfDay time_of_day() override { return {}; }
  void wait(const Frame& frame, Cycles) override {
    shots_at_wait.push_back(take_shot(frame));
    cursors_at_wait.push_back(frame.cursor);
    if (!typed_on_wait.empty()) {
      pending.insert(pending.end(), typed_on_wait.front().begin(), typed_on_wait.front().end());
      typed_on_wait.pop_front();
    }
    if (pending.empty()) throw NoKeysLeft{};
  }
  void present_while_busy(const Frame&) override {}
  std::optional<KeyEvent> take_key() override {
    if (pending.empty()) return std::nullopt;
    KeyEvent k = pending.front();
    pending.pop_front();
    return k;
  }
  void input_wait_begins(const InputWait& wait, const Frame& frame) override {
    waits.push_back({wait.kind, wait.row, wait.column, std::string(wait.prompt), frame.cursor,
                     take_shot(frame)});
    if (!typed_at_prompt.empty()) {
      pending.insert(pending.end(), typed_at_prompt.front().begin(), typed_at_prompt.front().end());
      typed_at_prompt.pop_front();
    }
  }
  void bell() override { ++bells; }
  void attach_sound(SoundTickSink&) override {}
  CommandResult run_command(std::string_view) override { return {}; }
  void restore_startup_display(const Frame&) override {}
  bool end_requested() const override { return false; }
  FileService& files() override { return files_; }
  PosixFiles files_;
};

}  // namespace vornak::testing
