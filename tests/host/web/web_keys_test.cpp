// The web page's key translator: keydown events (key, code, modifiers) as browsers send
// them, and pasted text, into the port's key events.
#include "host/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornak::web_keys {

// Runs the key translator over two tables: rows of keydown arguments go through key_down, and
// strings of code points go through typed_character together with the code point that came before.
// Results are compared as whole KeyDown values, so the event, the prevented default, full screen
// and the bell all have to agree. Small builder functions name the result shapes that the rows
// expect. This printer spells out a mismatch; GoogleTest finds it by argument-dependent lookup, so
// it has to stay in KeyDown's namespace and outside the unnamed one.
void PrintTo(const KeyDown& k, std::ostream* os) {
  *os << "{";
  // The casts print numbers. A byte-sized character would otherwise stream as a raw byte, and the
  // 3 of Ctrl+C would put a control code into the test log.
  if (k.event) {
    *os << "key " << static_cast<int>(k.event->key) << " char "
        << static_cast<int>(k.event->character);
  } else {
    *os << "no event";
  }
  *os << (k.prevent_default ? ", prevented" : "") << (k.full_screen ? ", full screen" : "")
      << (k.bell ? ", bell" : "") << "}";
}

namespace {

// `key` and `code` are the strings of a browser's KeyboardEvent, with `key` in UTF-8. `modifiers`
// is an OR of the k... flags, 0 for none. `name` appears only in the failure message.
struct Case {
  const char* name;
  std::string key, code;
  unsigned modifiers;
  KeyDown expected;
};

// An event for the program with the browser's default prevented, no full screen and no bell. What
// `character` holds depends on the key: a byte for Character, the number for function keys, the
// capital letter or digit for AltCharacter.
KeyDown program(Key k, std::uint8_t character = 0) {
  return {KeyEvent{k, character}, true, false, false};
}
// `character` is a code page 437 byte or a control code, so é is typed(0x82) and Ctrl+C is
// typed(3).
KeyDown typed(std::uint8_t character) {
  return program(Key::Character, character);
}
// The key went down and types nothing; the browser keeps its own use of it.
KeyDown went_down() {
  // Differs from program(Key::Modifier), which rows such as "Shift alone" expect, only in leaving
  // the browser's default alone.
  return {KeyEvent{Key::Modifier, 0}, false, false, false};
}
// Nothing reaches the program, and the browser acts as usual.
KeyDown browsers() {
  return {};
}
// The key is refused audibly: no event, but the browser's default is still prevented.
KeyDown bell() {
  return {std::nullopt, true, false, true};
}

// Some rows fix which input wins. Ctrl+Z on a German layout has key "z" and code "KeyY" and gives
// 26, so `key` comes first; the Cyrillic letter has no control code of its own, so "KeyC" decides
// and gives 3. AltGr with "@" on KeyQ types, while "q" on KeyQ counts as Alt and gives 'Q'.
// Ctrl+Down stays plain Down, unlike Ctrl+Left, which has a key of its own.
const std::vector<Case>& cases() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<Case> table = {
      // Typed characters come from `key`, in code page 437.
      {"letter", "a", "KeyA", 0, typed('a')},
      {"shifted letter", "A", "KeyA", kShift, typed('A')},
      {"space", " ", "Space", 0, typed(' ')},
      {"punctuation", "?", "Slash", kShift, typed('?')},
      {"accented letter", "\xC3\xA9", "KeyE", 0, typed(0x82)},
      {"keypad digit with Num Lock", "7", "Numpad7", 0, typed('7')},
      {"no code page 437 character", "\xE2\x82\xAC", "KeyE", 0, bell()},
      {"a graphic of a control code", "\xE2\x98\xBA", "", 0, bell()},
      // The editing keys, and Ctrl's variants of them.
      {"Enter", "Enter", "Enter", 0, program(Key::Enter)},
      {"keypad Enter", "Enter", "NumpadEnter", 0, program(Key::Enter)},
      {"Ctrl+Enter", "Enter", "Enter", kCtrl, typed(10)},
      {"Esc", "Escape", "Escape", 0, program(Key::Esc)},
      {"Backspace", "Backspace", "Backspace", 0, program(Key::Backspace)},
      {"Tab", "Tab", "Tab", 0, program(Key::Tab)},
      {"Shift+Tab", "Tab", "Tab", kShift, program(Key::ShiftTab)},
      {"Left", "ArrowLeft", "ArrowLeft", 0, program(Key::Left)},
      {"Ctrl+Left", "ArrowLeft", "ArrowLeft", kCtrl, program(Key::CtrlLeft)},
      {"Right", "ArrowRight", "ArrowRight", 0, program(Key::Right)},
      {"Ctrl+Right", "ArrowRight", "ArrowRight", kCtrl, program(Key::CtrlRight)},
      {"Up", "ArrowUp", "ArrowUp", 0, program(Key::Up)},
      {"Down", "ArrowDown", "ArrowDown", kCtrl, program(Key::Down)},
      {"Home", "Home", "Home", 0, program(Key::Home)},
      {"Ctrl+Home", "Home", "Home", kCtrl, program(Key::CtrlHome)},
      {"End", "End", "End", 0, program(Key::End)},
      {"Ctrl+End", "End", "End", kCtrl, program(Key::CtrlEnd)},
      {"PgUp", "PageUp", "PageUp", 0, program(Key::PgUp)},
      {"Ctrl+PgUp", "PageUp", "PageUp", kCtrl, program(Key::CtrlPgUp)},
      {"PgDn", "PageDown", "PageDown", 0, program(Key::PgDn)},
      {"Ctrl+PgDn", "PageDown", "PageDown", kCtrl, program(Key::CtrlPgDn)},
      {"Ins", "Insert", "Insert", 0, program(Key::Ins)},
      {"Del", "Delete", "Delete", 0, program(Key::Del)},
      {"keypad End without Num Lock", "End", "Numpad1", 0, program(Key::End)},
      {"Alt+Left stays the program's", "ArrowLeft", "ArrowLeft", kAlt, program(Key::Left)},
      // Function keys.
      {"F1", "F1", "F1", 0, program(Key::Function, 1)},
      {"F12", "F12", "F12", 0, program(Key::Function, 12)},
      {"Shift+F5", "F5", "F5", kShift, program(Key::ModifiedFunction, 5)},
      {"Ctrl+F10", "F10", "F10", kCtrl, program(Key::ModifiedFunction, 10)},
      {"Alt+F4", "F4", "F4", kAlt, program(Key::ModifiedFunction, 4)},
      {"F13 has no meaning", "F13", "F13", 0, went_down()},
      // Ctrl gives control codes, from `key` or, on other layouts, from the key's place.
      {"Ctrl+C", "c", "KeyC", kCtrl, typed(3)},
      {"Ctrl+Shift+C", "C", "KeyC", kCtrl | kShift, typed(3)},
      {"Ctrl+A", "a", "KeyA", kCtrl, typed(1)},
      {"Ctrl+Z", "z", "KeyZ", kCtrl, typed(26)},
      {"Ctrl+C on a Cyrillic layout", "\xD1\x81", "KeyC", kCtrl, typed(3)},
      {"Ctrl+Z on a German layout", "z", "KeyY", kCtrl, typed(26)},
      {"Ctrl+[", "[", "BracketLeft", kCtrl, program(Key::Esc)},
      {"Ctrl+\\", "\\", "Backslash", kCtrl, typed(28)},
      {"Ctrl+]", "]", "BracketRight", kCtrl, typed(29)},
      {"Ctrl+6", "6", "Digit6", kCtrl, typed(30)},
      {"Ctrl+-", "-", "Minus", kCtrl, typed(31)},
      {"Ctrl+1 is the browser's", "1", "Digit1", kCtrl, went_down()},
      {"Ctrl+V pastes", "v", "KeyV", kCtrl, browsers()},
      {"Ctrl+W closes the tab", "w", "KeyW", kCtrl, browsers()},
      {"Ctrl+T opens a tab", "t", "KeyT", kCtrl, browsers()},
      // Alt with a letter or digit; AltGr types, but its key's own letter means Alt too.
      {"Alt+X", "x", "KeyX", kAlt, program(Key::AltCharacter, 'X')},
      {"Alt+5", "5", "Digit5", kAlt, program(Key::AltCharacter, '5')},
      {"Alt+comma", ",", "Comma", kAlt, program(Key::Modifier)},
      {"Ctrl+Alt+X", "x", "KeyX", kCtrl | kAlt, program(Key::Modifier)},
      {"AltGr types its character", "@", "KeyQ", kAltGraph, typed('@')},
      {"AltGr as Ctrl+Alt+AltGr", "@", "KeyQ", kAltGraph | kCtrl | kAlt, typed('@')},
      {"AltGr with the key's own letter", "q", "KeyQ", kAltGraph, program(Key::AltCharacter, 'Q')},
      {"AltGr with no code page 437 character", "\xE2\x82\xAC", "KeyE", kAltGraph, bell()},
      {"Ctrl+AltGr", "@", "KeyQ", kAltGraph | kCtrl, program(Key::Modifier)},
      // Full screen, and keys that only go down.
      {"Alt+Enter", "Enter", "Enter", kAlt, {std::nullopt, true, true, false}},
      {"Shift alone", "Shift", "ShiftLeft", kShift, program(Key::Modifier)},
      {"right Shift alone", "Shift", "ShiftRight", kShift, program(Key::Modifier)},
      {"Ctrl alone", "Control", "ControlLeft", kCtrl, program(Key::Modifier)},
      {"Alt alone", "Alt", "AltLeft", kAlt, program(Key::Modifier)},
      {"AltGr alone", "AltGraph", "AltRight", kAltGraph, program(Key::Modifier)},
      {"Caps Lock", "CapsLock", "CapsLock", 0, program(Key::Modifier)},
      {"Num Lock", "NumLock", "NumLock", 0, program(Key::Modifier)},
      {"Meta alone", "Meta", "MetaLeft", kMeta, program(Key::Modifier)},
      {"a dead key", "Dead", "Quote", 0, went_down()},
      {"a volume key", "AudioVolumeUp", "AudioVolumeUp", 0, went_down()},
      // Break: Ctrl+Break as browsers send it, and Pause alone.
      {"Ctrl+Break as Cancel", "Cancel", "Pause", kCtrl, program(Key::Break)},
      {"Ctrl+Pause", "Pause", "Pause", kCtrl, program(Key::Break)},
      {"Pause alone", "Pause", "Pause", 0, program(Key::Modifier)},
      // The browser's and the text field's own.
      {"Command+C", "c", "KeyC", kMeta, browsers()},
      {"an on-screen keyboard's key", "Unidentified", "", 0, browsers()},
      {"an input method at work", "Process", "KeyA", 0, browsers()},
  };
  return table;
}

TEST(WebKeysTest, KeyDownTable) {
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the failing rows by
  // name.
  for (const Case& c : cases()) {
    EXPECT_EQ(key_down(c.key, c.code, c.modifiers), c.expected) << c.name;
  }
}

TEST(WebKeysTest, TypedTextBecomesKeys) {
  // Pasted text, or what an on-screen keyboard puts in the page's text field.
  struct Text {
    // `expected` has one entry per code point of `text`, including those that produce nothing, so
    // a swallowed character still shows up as browsers().
    const char* name;
    std::u32string text;
    std::vector<KeyDown> expected;
  };
  const std::vector<Text> texts = {
      {"plain", U"Hi!", {typed('H'), typed('i'), typed('!')}},
      {"line ends",
       U"a\nb\rc",
       {typed('a'), program(Key::Enter), typed('b'), program(Key::Enter), typed('c')}},
      {"CR LF is one Enter", U"a\r\n", {typed('a'), program(Key::Enter), browsers()}},
      {"tab", U"\t", {program(Key::Tab)}},
      {"backspace", U"\b", {program(Key::Backspace)}},
      {"other control characters", U"\x01\x1b\x7f", {browsers(), browsers(), browsers()}},
      {"code page 437", U"\u00fc\u2591", {typed(0x81), typed(0xB0)}},
      {"no code page 437 character", U"\u20ac", {bell()}},
  };
  for (const Text& t : texts) {
    std::vector<KeyDown> got;
    // Starts at 0 for each text, so a CR that ends one text can't swallow an LF that begins the
    // next.
    char32_t previous = 0;
    for (char32_t ch : t.text) {
      got.push_back(typed_character(ch, previous));
      // Keeps the raw code point, not its translation. In "a\r\n" the CR gives Enter, and the LF
      // then sees '\r' before it and gives nothing; in "a\nb\rc" neither line end follows the
      // other, so both give Enter.
      previous = ch;
    }
    EXPECT_EQ(got, t.expected) << t.name;
  }
}

}  // namespace
}  // namespace vornak::web_keys
