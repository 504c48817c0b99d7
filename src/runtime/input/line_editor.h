// The one-line editor behind every prompt: the keys and what they do to the line.
// Showing the line on the screen is the prompt's business (line_input.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "port/host.h"

namespace vornak {

inline constexpr std::size_t kMaxLineLength = 255;

enum class EditAction : std::uint8_t {
  Type,          // the key's character goes into the line
  Accept,        // Enter, Ctrl+M
  Left,          // Left, Ctrl+]
  Right,         // Right, Ctrl+\ ; at the end of the line it types a blank
  Home,          // Home, Ctrl+K
  End,           // End, Ctrl+N
  WordLeft,      // Ctrl+Left, Ctrl+B
  WordRight,     // Ctrl+Right, Ctrl+F
  EraseToEnd,    // Ctrl+End, Ctrl+E
  EraseLine,     // Esc, Ctrl+U
  Backspace,     // Backspace, Ctrl+H
  Delete,        // Del
  ToggleInsert,  // Ins, Ctrl+R
  Tab,           // Tab, Ctrl+I
  Nothing,       // Ctrl+J: nothing, apart from leaving insert mode
  Break,         // Ctrl+Break, Ctrl+C
  Bell,          // keys that mean nothing here and say so
  Ignore,        // F1..F12, modifier keys alone, Ctrl+T
};

struct EditCommand {
  EditAction action = EditAction::Ignore;
  std::uint8_t character = 0;  // for Type
  friend bool operator==(const EditCommand&, const EditCommand&) = default;
};

// What a key-down means to the editor. Control codes not bound to an editing action are
// typed like any other character.
EditCommand edit_command(const KeyEvent& key);

enum class EditMode : std::uint8_t { Overwrite, Insert };

// What one key did, for the screen.
struct EditOutcome {
  enum class Kind : std::uint8_t { Editing, Accepted, Break } kind = Kind::Editing;
  bool bell = false;
  // Characters from here on may have changed; cells up to the longer of old_length and the
  // new length need drawing again (the freed ones as blanks). npos: nothing changed.
  std::size_t changed_from = std::string::npos;
  std::size_t old_length = 0;
};

class LineEditor {
 public:
  const std::string& line() const { return line_; }
  std::size_t cursor() const { return cursor_; }
  EditMode mode() const { return mode_; }

  EditOutcome apply(const EditCommand& command);

 private:
  // Writes (overwrite mode) or inserts `count` copies of `c` at the cursor, or refuses all
  // of them when the line would grow beyond its limit.
  void type(std::uint8_t c, std::size_t count, EditOutcome& outcome);
  void erase(std::size_t from, std::size_t count, EditOutcome& outcome);

  std::string line_;
  std::size_t cursor_ = 0;
  EditMode mode_ = EditMode::Overwrite;
};

}  // namespace vornak
