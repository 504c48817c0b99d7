// A model of the one-line editor's keys for the line editor fuzzer: the line, the cursor,
// the mode and the bells, from the key rules alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "port/host.h"

namespace vornak::fuzz {

// Bytes to keys. 0x01..0x1a: the named key of that number in enum Key (Function,
// ModifiedFunction and AltCharacter take the next byte as their character); 0x00 and
// 0x1b..0x1f: a Character whose code is the next byte; any other byte: a Character of its
// own code.
inline std::vector<KeyEvent> decode_keys(std::span<const std::uint8_t> bytes) {
  std::vector<KeyEvent> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    auto next = [&]() -> std::uint8_t { return i + 1 < bytes.size() ? bytes[++i] : 0; };
    if (b >= 1 && b <= static_cast<std::uint8_t>(Key::Break)) {
      const Key key = static_cast<Key>(b);
      const bool has_character =
          key == Key::Function || key == Key::ModifiedFunction || key == Key::AltCharacter;
      keys.push_back({key, has_character ? next() : std::uint8_t{0}});
    } else if (b <= 0x1f) {
      keys.push_back({Key::Character, next()});
    } else {
      keys.push_back({Key::Character, b});
    }
  }
  return keys;
}

enum class Outcome { Editing, Accepted, Break };

struct ModelEditor {
  enum class Action {
    Type,
    Accept,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    EraseToEnd,
    EraseLine,
    Backspace,
    Delete,
    Insert,
    Tab,
    Nothing,
    Break,
    Bell,
    Ignore
  };

  std::string line;
  std::size_t cursor = 0;
  bool insert = false;
  int bells = 0;
  std::size_t longest = 0;  // the longest the line has been: the cells it may have used

  static Action action_of(const KeyEvent& key) {
    using A = Action;
    static constexpr std::pair<Key, Action> kNamed[] = {
        {Key::Enter, A::Accept},
        {Key::Esc, A::EraseLine},
        {Key::Backspace, A::Backspace},
        {Key::Tab, A::Tab},
        {Key::Left, A::Left},
        {Key::Right, A::Right},
        {Key::Home, A::Home},
        {Key::End, A::End},
        {Key::Ins, A::Insert},
        {Key::Del, A::Delete},
        {Key::CtrlLeft, A::WordLeft},
        {Key::CtrlRight, A::WordRight},
        {Key::CtrlEnd, A::EraseToEnd},
        {Key::Break, A::Break},
        {Key::Up, A::Bell},
        {Key::Down, A::Bell},
        {Key::PgUp, A::Bell},
        {Key::PgDn, A::Bell},
        {Key::CtrlHome, A::Bell},
        {Key::CtrlPgUp, A::Bell},
        {Key::CtrlPgDn, A::Bell},
        {Key::ShiftTab, A::Bell},
        {Key::ModifiedFunction, A::Bell},
        {Key::AltCharacter, A::Bell},
        {Key::Function, A::Ignore},
        {Key::Modifier, A::Ignore},
    };
    // Control characters with a meaning; Ctrl+T is taken and does nothing (no function-key
    // line is offered). Every other code is typed.
    static constexpr std::pair<std::uint8_t, Action> kControl[] = {
        {2, A::WordLeft}, {3, A::Break},     {5, A::EraseToEnd}, {6, A::WordRight},
        {7, A::Bell},     {8, A::Backspace}, {9, A::Tab},        {10, A::Nothing},
        {11, A::Home},    {12, A::Bell},     {13, A::Accept},    {14, A::End},
        {18, A::Insert},  {20, A::Ignore},   {21, A::EraseLine}, {27, A::EraseLine},
        {28, A::Right},   {29, A::Left},
    };
    if (key.key == Key::Character) {
      for (const auto& [code, action] : kControl)
        if (code == key.character) return action;
      return A::Type;
    }
    for (const auto& [named, action] : kNamed)
      if (named == key.key) return action;
    return A::Ignore;
  }

  static bool is_word(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }

  // `count` copies of `c` at the cursor, or none (and the bell) when the line would grow
  // beyond 255 characters.
  void type(char c, std::size_t count) {
    const std::size_t length = insert ? line.size() + count : std::max(line.size(), cursor + count);
    if (length > 255) {
      ++bells;
      return;
    }
    if (insert) {
      line.insert(cursor, count, c);
    } else {
      line.resize(length);
      line.replace(cursor, count, count, c);
    }
    cursor += count;
    longest = std::max(longest, line.size());
  }

  Outcome apply(const KeyEvent& key) {
    using A = Action;
    const Action a = action_of(key);
    // These leave insert mode first; typing, Backspace, Del, Tab and the bell keep it.
    for (Action leaves : {A::Accept, A::Left, A::Right, A::Home, A::End, A::WordLeft, A::WordRight,
                          A::EraseToEnd, A::EraseLine, A::Nothing, A::Break})
      if (a == leaves) insert = false;
    const std::size_t length = line.size();
    // clang-format off
    switch (a) {
      case A::Type: type(static_cast<char>(key.character), 1); break;
      case A::Accept: return Outcome::Accepted;
      case A::Left: cursor -= cursor > 0 ? 1 : 0; break;
      case A::Right: cursor < length ? void(++cursor) : type(' ', 1); break;
      case A::Home: cursor = 0; break;
      case A::End: cursor = length; break;
      case A::WordLeft:
        while (cursor > 0 && !is_word(line[cursor - 1])) --cursor;
        while (cursor > 0 && is_word(line[cursor - 1])) --cursor;
        break;
      case A::WordRight:
        while (cursor < length && is_word(line[cursor])) ++cursor;
        while (cursor < length && !is_word(line[cursor])) ++cursor;
        break;
      case A::EraseToEnd: line.erase(cursor); break;
      case A::EraseLine: line.clear(), cursor = 0; break;
      case A::Backspace: line.erase(cursor > 0 ? --cursor : 0, 1); break;
      case A::Delete: line.erase(cursor, 1); break;
      case A::Insert: insert = !insert; break;
      case A::Tab: type(' ', 8 - cursor % 8); break;
      case A::Break: return Outcome::Break;
      case A::Bell: ++bells; break;
      case A::Nothing: case A::Ignore: break;
    }
    // clang-format on
    return Outcome::Editing;
  }
};

}  // namespace vornak::fuzz
