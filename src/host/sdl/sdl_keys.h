// What SDL's key-downs and typed text mean to the program. Pure: no SDL calls, only its
// key codes, so the whole table can be tested without a display.
//
// SDL reports a key twice when it types something: a key-down, then at once the text it
// typed. Typed characters come from the text (so layouts, dead keys and compose work); every
// other meaning comes from the key-down. KeyTranslator pairs the two up. Text that does not
// follow a key-down at once (input methods, on-screen keyboards, xdotool type) has no key of
// its own and is typed as it is.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "cp437/cp437.h"
#include "port/host.h"

namespace vornak::sdl_keys {

// What becomes of the text SDL may send right after a key-down.
enum class TextAfter : std::uint8_t {
  Typed,    // the text is typed (with no event: the text is the key's meaning, and without
            // text the key only went down)
  Ignored,  // the key-down already said everything (Ctrl or Alt held)
  AltGr,    // right Alt: the key's own letter means Alt+letter, any other text is typed
};

struct KeyDownMeaning {
  std::optional<KeyEvent> event;  // the meaning when it does not depend on the text
  TextAfter text = TextAfter::Typed;
  std::uint8_t letter = 0;  // AltGr: the key's letter or digit, upper case
};

// Alt+Enter and F11 switch between the window and full screen; the program never sees them.
inline bool toggles_full_screen(SDL_Keycode sym, std::uint16_t mod) {
  if (sym == SDLK_F11) return (mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) == 0;
  return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0;
}

// PrintScreen, and left Alt+S, save a screenshot; the program never sees them. (Right Alt
// is AltGr on many layouts, where it types a letter of its own.)
inline bool takes_screenshot(SDL_Keycode sym, std::uint16_t mod) {
  if (sym == SDLK_PRINTSCREEN) return true;
  return sym == SDLK_s && (mod & KMOD_LALT) != 0 && (mod & KMOD_CTRL) == 0;
}

// Ctrl+Shift+V types the clipboard; Ctrl+V alone stays the program's.
inline bool pastes_clipboard(SDL_Keycode sym, std::uint16_t mod) {
  return sym == SDLK_v && (mod & KMOD_CTRL) != 0 && (mod & KMOD_SHIFT) != 0 &&
         (mod & KMOD_ALT) == 0;
}

// At most this much of a paste is typed: far more than every answer holds, and a huge
// clipboard cannot keep the program busy for long.
inline constexpr std::size_t kLongestPaste = 64 * 1024;

inline bool is_modifier_key(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

namespace detail {

inline KeyDownMeaning key(Key k, std::uint8_t character = 0) {
  return {KeyEvent{k, character}, TextAfter::Ignored, 0};
}

// The letter or digit of a key, upper case; 0 for any other key.
inline std::uint8_t letter_or_digit(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<std::uint8_t>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<std::uint8_t>(sym);
  return 0;
}

// The control code Ctrl gives with a key, 0 for none.
inline std::uint8_t control_code(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<std::uint8_t>(1 + (sym - SDLK_a));
  switch (sym) {
    case SDLK_BACKSLASH:
      return 28;
    case SDLK_RIGHTBRACKET:
      return 29;
    case SDLK_6:
      return 30;
    case SDLK_MINUS:
      return 31;
    default:
      return 0;
  }
}

inline std::optional<Key> editing_key(SDL_Keycode sym, bool ctrl, bool shift) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Esc;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return shift ? Key::ShiftTab : Key::Tab;
    case SDLK_LEFT:
      return ctrl ? Key::CtrlLeft : Key::Left;
    case SDLK_RIGHT:
      return ctrl ? Key::CtrlRight : Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return ctrl ? Key::CtrlHome : Key::Home;
    case SDLK_END:
      return ctrl ? Key::CtrlEnd : Key::End;
    case SDLK_PAGEUP:
      return ctrl ? Key::CtrlPgUp : Key::PgUp;
    case SDLK_PAGEDOWN:
      return ctrl ? Key::CtrlPgDn : Key::PgDn;
    case SDLK_INSERT:
      return Key::Ins;
    case SDLK_DELETE:
      return Key::Del;
    default:
      return std::nullopt;
  }
}

// The keypad's second meaning, with Num Lock off.
inline SDL_Keycode keypad_navigation(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    case SDLK_KP_0:
      return SDLK_INSERT;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return sym;
  }
}

inline int function_number(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return 1 + (sym - SDLK_F1);
  return 0;
}

}  // namespace detail

namespace detail {

inline KeyDownMeaning key_down_meaning_with_text(SDL_Keycode sym, std::uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool left_alt = (mod & KMOD_LALT) != 0;
  const bool alt_gr = !left_alt && (mod & (KMOD_RALT | KMOD_MODE)) != 0;

  if (is_modifier_key(sym)) return key(Key::Modifier);
  if (sym == SDLK_PAUSE) return key(ctrl ? Key::Break : Key::Modifier);
  if (int f = function_number(sym); f != 0) {
    const bool modified = shift || ctrl || left_alt || alt_gr;
    return key(modified ? Key::ModifiedFunction : Key::Function, static_cast<std::uint8_t>(f));
  }
  if ((mod & KMOD_NUM) == 0) sym = keypad_navigation(sym);
  if (ctrl && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) return key(Key::Character, 10);
  if (auto k = editing_key(sym, ctrl, shift)) return key(*k);

  if (left_alt || (ctrl && alt_gr)) {
    if (std::uint8_t l = letter_or_digit(sym); l != 0 && !ctrl) return key(Key::AltCharacter, l);
    return key(Key::Modifier);
  }
  if (ctrl) {
    if (sym == SDLK_LEFTBRACKET) return key(Key::Esc);
    if (std::uint8_t c = control_code(sym); c != 0) return key(Key::Character, c);
    return key(Key::Modifier);
  }
  if (alt_gr) {
    if (std::uint8_t l = letter_or_digit(sym); l != 0) return {std::nullopt, TextAfter::AltGr, l};
  }
  // Printable keys, the keypad with Num Lock, keys of other layouts, and keys with no
  // meaning: whatever text follows is typed; without text the key only went down.
  return {std::nullopt, TextAfter::Typed, 0};
}

}  // namespace detail

// The meaning of one key-down (a repeat means the same as the first).
inline KeyDownMeaning key_down_meaning(SDL_Keycode sym, std::uint16_t mod) {
  KeyDownMeaning meaning = detail::key_down_meaning_with_text(sym, mod);
  // Only Ctrl and Alt make a key's own text something not to type. Enter, the arrows, Tab
  // and the like type no text, so text right after them is text without a key of its own.
  const bool ctrl_or_alt = (mod & (KMOD_CTRL | KMOD_LALT)) != 0;
  if (meaning.event && !ctrl_or_alt) meaning.text = TextAfter::Typed;
  return meaning;
}

// Pairs key-downs with the text that follows them and queues the program's key events.
// Feed it the events of one SDL pump in order, then call end_of_batch().
class KeyTranslator {
 public:
  void key_down(SDL_Keycode sym, std::uint16_t mod) {
    settle();
    KeyDownMeaning meaning = key_down_meaning(sym, mod);
    if (meaning.event) {
      events_.push_back(*meaning.event);
      ignore_text_ = meaning.text == TextAfter::Ignored;
      return;
    }
    pending_ = meaning;
  }

  // A key-down the host keeps for itself (screenshot, paste, full screen): the program sees
  // neither it nor its text.
  void key_down_kept() {
    settle();
    ignore_text_ = true;
  }

  // Any key went up: the text of a key-down comes before that, so no text after it is the
  // key-down's.
  void key_up() { settle(); }

  void text_input(std::string_view utf8) {
    if (ignore_text_) {
      ignore_text_ = false;
      return;
    }
    if (pending_ && pending_->text == TextAfter::AltGr) {
      const Utf8Character decoded = utf8.empty() ? Utf8Character{} : decode_utf8(utf8, 0);
      const bool single = !utf8.empty() && decoded.next == utf8.size();
      const char32_t first = decoded.code_point;
      const std::uint8_t letter = pending_->letter;
      if (single && first < 0x80 && upper(static_cast<char>(first)) == letter) {
        pending_.reset();
        events_.push_back({Key::AltCharacter, letter});
        return;
      }
    }
    pending_.reset();
    for (std::size_t at = 0; at < utf8.size();) {
      char32_t ch = 0;
      const Utf8Character decoded = decode_utf8(utf8, at);
      ch = decoded.code_point, at = decoded.next;
      type(ch);
    }
  }

  // Pasted text, typed as keys: characters as typing types them, each line break (CR LF, LF
  // or CR) an Enter, a tab a Tab. Beyond kLongestPaste bytes the rest is refused with one
  // bell.
  void paste(std::string_view utf8) {
    settle();
    if (utf8.size() > kLongestPaste) {
      utf8 = utf8.substr(0, kLongestPaste);
      ++bells_;
    }
    for (std::size_t at = 0; at < utf8.size();) {
      char32_t ch = 0;
      const Utf8Character decoded = decode_utf8(utf8, at);
      ch = decoded.code_point, at = decoded.next;
      if (ch == U'\r' && at < utf8.size() && utf8[at] == '\n') ++at;
      if (ch == U'\r' || ch == U'\n') {
        events_.push_back({Key::Enter, 0});
      } else if (ch == U'\t') {
        events_.push_back({Key::Tab, 0});
      } else {
        type(ch);
      }
    }
  }

  // A key from elsewhere (a key script played in the window), in its turn.
  void inject(const KeyEvent& key) {
    settle();
    events_.push_back(key);
  }

  // No more events in this pump: a key-down whose text did not come only went down.
  void end_of_batch() { settle(); }

  std::optional<KeyEvent> take() {
    if (events_.empty()) return std::nullopt;
    KeyEvent k = events_.front();
    events_.pop_front();
    return k;
  }
  bool has_events() const { return !events_.empty(); }

  // Characters that cannot be typed since the last call; each rings the bell.
  int take_bells() {
    int n = bells_;
    bells_ = 0;
    return n;
  }

 private:
  void type(char32_t ch) {
    if (auto code = typed_code(ch)) {
      events_.push_back({Key::Character, *code});
    } else {
      ++bells_;
    }
  }

  // Whatever came before this event is settled: a key-down still waiting for its text had
  // none, and text from now on is no key-down's own.
  void settle() {
    resolve_pending();
    ignore_text_ = false;
  }

  static std::uint8_t upper(char c) {
    return static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }

  void resolve_pending() {
    if (!pending_) return;
    if (pending_->text == TextAfter::AltGr) {
      events_.push_back({Key::AltCharacter, pending_->letter});
    } else {
      events_.push_back({Key::Modifier, 0});
    }
    pending_.reset();
  }

  std::deque<KeyEvent> events_;
  std::optional<KeyDownMeaning> pending_;
  bool ignore_text_ = false;  // the event just before was a key-down whose text is not typed
  int bells_ = 0;
};

}  // namespace vornak::sdl_keys
