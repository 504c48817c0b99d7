/*
 * Turns a key-down into an edit command and applies it to a line held with a cursor and a mode.
 * Each apply starts from a fresh outcome, settles the mode, then changes the line through type or
 * erase, which record the first changed index and the previous length for redrawing. Between calls
 * the cursor stays within 0 and the line's length, and the line never exceeds kMaxLineLength.
 */
#include "runtime/input/line_editor.h"

#include <algorithm>

namespace vornak {

namespace {

// Takes ordinary characters too: a code without a case here, such as 65 for 'A', falls to the
// default and is typed.
EditCommand control_command(std::uint8_t code) {
  switch (code) {
    case 2:
      return {EditAction::WordLeft};
    case 3:
      return {EditAction::Break};
    case 5:
      return {EditAction::EraseToEnd};
    case 6:
      return {EditAction::WordRight};
    case 7:
    case 12:
      return {EditAction::Bell};
    case 8:
      return {EditAction::Backspace};
    case 9:
      return {EditAction::Tab};
    case 10:
      // Unlike Ignore, Nothing is absent from keeps_mode, so this key still ends insert mode.
      return {EditAction::Nothing};
    case 11:
      return {EditAction::Home};
    case 13:
      return {EditAction::Accept};
    case 14:
      return {EditAction::End};
    case 18:
      return {EditAction::ToggleInsert};
    case 20:
      return {EditAction::Ignore};  // Ctrl+T: no function-key line is offered
    case 21:
    case 27:
      return {EditAction::EraseLine};
    case 28:
      return {EditAction::Right};
    case 29:
      return {EditAction::Left};
    default:
      return {EditAction::Type, code};
  }
}

// ASCII letters and digits only; blanks, punctuation and codes above 127 separate words.
bool is_word_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Every action but these few leaves insert mode first.
bool keeps_mode(EditAction action) {
  switch (action) {
    case EditAction::Type:
    case EditAction::Backspace:
    case EditAction::Delete:
    case EditAction::Tab:
    case EditAction::ToggleInsert:
    case EditAction::Bell:
    case EditAction::Ignore:
      return true;
    default:
      return false;
  }
}

}  // namespace

EditCommand edit_command(const KeyEvent& key) {
  switch (key.key) {
    case Key::Character:
      return control_command(key.character);
    case Key::Enter:
      return {EditAction::Accept};
    case Key::Esc:
      return {EditAction::EraseLine};
    case Key::Backspace:
      return {EditAction::Backspace};
    case Key::Tab:
      return {EditAction::Tab};
    case Key::Left:
      return {EditAction::Left};
    case Key::Right:
      return {EditAction::Right};
    case Key::Home:
      return {EditAction::Home};
    case Key::End:
      return {EditAction::End};
    case Key::Ins:
      return {EditAction::ToggleInsert};
    case Key::Del:
      return {EditAction::Delete};
    case Key::CtrlLeft:
      return {EditAction::WordLeft};
    case Key::CtrlRight:
      return {EditAction::WordRight};
    case Key::CtrlEnd:
      return {EditAction::EraseToEnd};
    case Key::Break:
      return {EditAction::Break};
    case Key::Up:
    case Key::Down:
    case Key::PgUp:
    case Key::PgDn:
    case Key::CtrlHome:
    case Key::CtrlPgUp:
    case Key::CtrlPgDn:
    case Key::ShiftTab:
    case Key::ModifiedFunction:
    case Key::AltCharacter:
      return {EditAction::Bell};
    case Key::Function:
    case Key::Modifier:
      return {EditAction::Ignore};
  }
  return {EditAction::Ignore};
}

void LineEditor::type(std::uint8_t c, std::size_t count, EditOutcome& outcome) {
  // Insert mode grows the line by the full count, overwrite mode only by what passes the end: with
  // 10 characters, cursor 8 and count 8, the results are 18 and 16.
  const std::size_t new_length =
      mode_ == EditMode::Insert ? line_.size() + count : std::max(line_.size(), cursor_ + count);
  // Refused before anything is touched, so the line, the cursor and changed_from stay as they
  // were.
  if (new_length > kMaxLineLength) {
    outcome.bell = true;
    return;
  }
  outcome.changed_from = cursor_;
  outcome.old_length = line_.size();
  const char ch = static_cast<char>(c);
  if (mode_ == EditMode::Insert) {
    line_.insert(cursor_, count, ch);
  } else {
    // Growing the line first keeps fill_n within its bounds; the added characters are overwritten
    // at once.
    line_.resize(std::max(line_.size(), cursor_ + count));
    std::fill_n(line_.begin() + static_cast<std::ptrdiff_t>(cursor_), count, ch);
  }
  cursor_ += count;
}

void LineEditor::erase(std::size_t from, std::size_t count, EditOutcome& outcome) {
  // Leaving changed_from at npos tells the caller that nothing needs drawing, as when erasing to
  // the end from the end.
  if (count == 0) return;
  outcome.changed_from = from;
  outcome.old_length = line_.size();
  line_.erase(from, count);
}

EditOutcome LineEditor::apply(const EditCommand& command) {
  EditOutcome outcome;
  if (!keeps_mode(command.action)) mode_ = EditMode::Overwrite;
  const std::size_t length = line_.size();
  switch (command.action) {
    case EditAction::Type:
      type(command.character, 1, outcome);
      break;
    case EditAction::Accept:
      outcome.kind = EditOutcome::Kind::Accepted;
      break;
    case EditAction::Left:
      if (cursor_ > 0) --cursor_;
      break;
    case EditAction::Right:
      if (cursor_ < length) {
        ++cursor_;
      } else {
        type(' ', 1, outcome);
      }
      break;
    case EditAction::Home:
      cursor_ = 0;
      break;
    case EditAction::End:
      cursor_ = length;
      break;
    // Skips separators, then the word before them: in "one two" the cursor goes from 7 to 4, and
    // from 4 to 0.
    case EditAction::WordLeft:
      while (cursor_ > 0 && !is_word_character(line_[cursor_ - 1])) --cursor_;
      while (cursor_ > 0 && is_word_character(line_[cursor_ - 1])) --cursor_;
      break;
    // Stops at the start of the next word, or at the line's end: in "one two", 0 leads to 4 and 4
    // to 7.
    case EditAction::WordRight:
      while (cursor_ < length && is_word_character(line_[cursor_])) ++cursor_;
      while (cursor_ < length && !is_word_character(line_[cursor_])) ++cursor_;
      break;
    case EditAction::EraseToEnd:
      erase(cursor_, length - cursor_, outcome);
      break;
    case EditAction::EraseLine:
      erase(0, length, outcome);
      cursor_ = 0;
      break;
    case EditAction::Backspace:
      if (cursor_ > 0) {
        --cursor_;
        erase(cursor_, 1, outcome);
      } else {
        // At the start of the line Backspace removes the character under the cursor, as Delete
        // would; on an empty line the count is 0 and nothing changes.
        erase(0, std::min<std::size_t>(length, 1), outcome);
      }
      break;
    case EditAction::Delete:
      if (cursor_ < length) erase(cursor_, 1, outcome);
      break;
    case EditAction::ToggleInsert:
      mode_ = mode_ == EditMode::Insert ? EditMode::Overwrite : EditMode::Insert;
      break;
    case EditAction::Tab:
      // Fills up to the next multiple of 8: cursor 3 gives 5 blanks, cursor 8 gives 8. In
      // overwrite mode they replace the characters they cover.
      type(' ', 8 - cursor_ % 8, outcome);
      break;
    case EditAction::Break:
      outcome.kind = EditOutcome::Kind::Break;
      break;
    case EditAction::Bell:
      outcome.bell = true;
      break;
    case EditAction::Nothing:
    case EditAction::Ignore:
      break;
  }
  return outcome;
}

}  // namespace vornak
