// Writing key-downs in tests: texts, named keys and exact key events, one after another.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "port/host.h"

namespace vornak::test {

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

}  // namespace vornak::test
