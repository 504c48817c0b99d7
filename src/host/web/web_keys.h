// What the page's keydown events mean to the program. Pure: it reads only the event's
// `key`, `code` and modifiers, so the whole table is tested natively.
//
// A browser names the character a key types in `key` ("a", "A", "é", " ") and every other
// key by name ("Enter", "ArrowLeft", "Shift"); `code` names the key's place on the board
// ("KeyA", "Digit6", "Pause") whatever the layout. Typed characters come from `key`, so
// layouts and dead keys work; Ctrl and Alt combinations fall back on `code` where `key` is
// no Latin letter.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cp437/cp437.h"
#include "port/host.h"

namespace vornak::web_keys {

// The event's modifier state, as the page packs it.
enum Modifiers : unsigned {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kMeta = 8,
  kAltGraph = 16,
};

struct KeyDown {
  std::optional<KeyEvent> event;  // what the program gets; none: nothing at all
  bool prevent_default = false;   // the browser must not act on the key as well
  bool full_screen = false;       // Alt+Enter: the page toggles full screen instead
  bool bell = false;              // a character code page 437 cannot type
  friend bool operator==(const KeyDown&, const KeyDown&) = default;
};

namespace detail {

inline KeyDown program_key(Key k, std::uint8_t character = 0) {
  return {KeyEvent{k, character}, true, false, false};
}

// A key that only went down: it ends pauses and types nothing. The browser keeps its own
// use of it (volume keys, zoom, tab switching).
inline KeyDown went_down() {
  return {KeyEvent{Key::Modifier, 0}, false, false, false};
}

// The one code point of `text`, decoded from UTF-8; none when it holds more or is malformed.
inline std::optional<char32_t> single_character(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const Utf8Character decoded = decode_utf8(text, 0);
  if (!decoded.valid || decoded.next != text.size()) return std::nullopt;
  return decoded.code_point;
}

inline bool is_modifier_key(std::string_view key) {
  for (std::string_view name :
       {"Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper", "Fn", "FnLock",
        "CapsLock", "NumLock", "ScrollLock", "Symbol", "SymbolLock"}) {
    if (key == name) return true;
  }
  return false;
}

// F1..F12 as 1..12, else 0.
inline int function_number(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

// The Latin letter (upper case) or digit a key stands for: from `key` when it is one,
// else from the key's place ("KeyQ", "Digit7"), so Ctrl and Alt work on any layout.
inline std::uint8_t letter_or_digit(std::string_view key, std::string_view code) {
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint8_t>(c);
  }
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<std::uint8_t>(code[3]);
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return static_cast<std::uint8_t>(code[5]);
  }
  return 0;
}

// The control code Ctrl gives with a key, 0 for none.
inline std::uint8_t control_code(std::string_view key, std::string_view code) {
  const std::uint8_t l = letter_or_digit(key, code);
  if (l >= 'A' && l <= 'Z') return static_cast<std::uint8_t>(1 + (l - 'A'));
  if (code == "Backslash") return 28;
  if (code == "BracketRight") return 29;
  if (code == "Digit6") return 30;
  if (code == "Minus") return 31;
  return 0;
}

inline std::optional<Key> editing_key(std::string_view key, bool ctrl, bool shift) {
  struct Entry {
    std::string_view name;
    Key plain, with_ctrl;
  };
  static constexpr Entry kTable[] = {
      {"Enter", Key::Enter, Key::Enter},
      {"Escape", Key::Esc, Key::Esc},
      {"Backspace", Key::Backspace, Key::Backspace},
      {"ArrowLeft", Key::Left, Key::CtrlLeft},
      {"ArrowRight", Key::Right, Key::CtrlRight},
      {"ArrowUp", Key::Up, Key::Up},
      {"ArrowDown", Key::Down, Key::Down},
      {"Home", Key::Home, Key::CtrlHome},
      {"End", Key::End, Key::CtrlEnd},
      {"PageUp", Key::PgUp, Key::CtrlPgUp},
      {"PageDown", Key::PgDn, Key::CtrlPgDn},
      {"Insert", Key::Ins, Key::Ins},
      {"Delete", Key::Del, Key::Del},
  };
  if (key == "Tab") return shift ? Key::ShiftTab : Key::Tab;
  for (const Entry& e : kTable) {
    if (key == e.name) return ctrl ? e.with_ctrl : e.plain;
  }
  return std::nullopt;
}

// Ctrl combinations the browser keeps: paste (the page types what is pasted), and closing
// or opening tabs and windows, which no page may take.
inline bool browser_keeps_with_ctrl(std::uint8_t letter) {
  return letter == 'V' || letter == 'W' || letter == 'T' || letter == 'N';
}

}  // namespace detail

// The meaning of one keydown (a repeat means the same as the first).
inline KeyDown key_down(std::string_view key, std::string_view code, unsigned modifiers) {
  using namespace detail;
  const bool shift = (modifiers & kShift) != 0;
  const bool alt_gr = (modifiers & kAltGraph) != 0;
  // Some systems report AltGr as Ctrl+Alt as well; AltGr alone is meant.
  const bool ctrl = (modifiers & kCtrl) != 0 && !(alt_gr && (modifiers & kAlt) != 0);
  const bool alt = (modifiers & kAlt) != 0 && !alt_gr;

  if (is_modifier_key(key)) return program_key(Key::Modifier);
  // Command-key shortcuts belong to the browser.
  if ((modifiers & kMeta) != 0) return {};
  // Ctrl+Break comes as "Cancel" (the key's meaning with Ctrl) or as "Pause".
  if (key == "Pause" || key == "Cancel" || code == "Pause") {
    return program_key(ctrl ? Key::Break : Key::Modifier);
  }
  if (key == "Enter" && (modifiers & kAlt) != 0) return {std::nullopt, true, true, false};
  if (const int f = function_number(key); f != 0) {
    const bool modified = shift || ctrl || alt || alt_gr;
    return program_key(modified ? Key::ModifiedFunction : Key::Function,
                       static_cast<std::uint8_t>(f));
  }
  if (ctrl && key == "Enter") return program_key(Key::Character, 10);
  if (auto k = editing_key(key, ctrl, shift)) return program_key(*k);

  const std::optional<char32_t> typed = single_character(key);
  if (alt || (ctrl && alt_gr)) {
    if (const std::uint8_t l = letter_or_digit(key, code); l != 0 && !ctrl) {
      return program_key(Key::AltCharacter, l);
    }
    return program_key(Key::Modifier);
  }
  if (ctrl) {
    if (code == "BracketLeft") return program_key(Key::Esc);
    const std::uint8_t letter = letter_or_digit(key, code);
    if (letter >= 'A' && letter <= 'Z' && browser_keeps_with_ctrl(letter)) return {};
    if (const std::uint8_t c = control_code(key, code); c != 0) {
      return program_key(Key::Character, c);
    }
    return went_down();
  }
  if (typed) {
    // AltGr with the key's own letter means Alt+letter; any other character is typed.
    if (alt_gr) {
      const std::uint8_t own = letter_or_digit({}, code);
      const std::uint8_t l = letter_or_digit(key, {});
      if (own != 0 && l == own) return program_key(Key::AltCharacter, l);
    }
    if (const auto c = typed_code(*typed)) return program_key(Key::Character, *c);
    return {std::nullopt, true, false, true};
  }
  // An on-screen keyboard or an input method at work ("Unidentified", "Process"): its text
  // comes as typed input. A dead key only goes down; the character follows with the next.
  if (key == "Unidentified" || key == "Process" || key.empty()) return {};
  return went_down();
}

// One character of pasted or typed-in text (an on-screen keyboard's), after `previous`: a
// line end is Enter (CR LF once), a tab is Tab, a backspace is Backspace, other control
// characters are dropped and a character code page 437 cannot type rings the bell.
inline KeyDown typed_character(char32_t ch, char32_t previous) {
  if (ch == U'\n' && previous == U'\r') return {};
  if (ch == U'\n' || ch == U'\r') return detail::program_key(Key::Enter);
  if (ch == U'\t') return detail::program_key(Key::Tab);
  if (ch == U'\b') return detail::program_key(Key::Backspace);
  if (ch < 0x20 || ch == 0x7F) return {};
  if (const auto c = typed_code(ch)) return detail::program_key(Key::Character, *c);
  return {std::nullopt, true, false, true};
}

}  // namespace vornak::web_keys
