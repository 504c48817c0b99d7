// The line editor's keys, on the line alone (the screen side is in line_input_test).
#include "runtime/input/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_typing.h"

namespace vornak {
namespace {

using test::ctrl;
using test::keys;

// Checks the line editor in two stages: first the mapping from a key event to an edit command,
// then the effect of such commands on a line, its cursor, its mode and the bell. The mapping tests
// call edit_command directly and keep no state. The editing tests go through edit(), which feeds a
// list of keys to a new LineEditor one event at a time and hands back the editor with what it
// reported, so no test depends on another. Many cases sit in tables, where the value streamed
// after a check tells which row failed.
TEST(EditCommand, NamedKeysAndControlCharactersDoTheSame) {
  const struct {
    Key key;
    char control;  // 0: the key has no control character
    EditAction action;
  } table[] = {
      {Key::Enter, 'M', EditAction::Accept},
      {Key::Left, ']', EditAction::Left},
      {Key::Right, '\\', EditAction::Right},
      {Key::Home, 'K', EditAction::Home},
      {Key::End, 'N', EditAction::End},
      {Key::CtrlLeft, 'B', EditAction::WordLeft},
      {Key::CtrlRight, 'F', EditAction::WordRight},
      {Key::CtrlEnd, 'E', EditAction::EraseToEnd},
      {Key::Esc, 'U', EditAction::EraseLine},
      {Key::Backspace, 'H', EditAction::Backspace},
      {Key::Del, 0, EditAction::Delete},
      {Key::Ins, 'R', EditAction::ToggleInsert},
      {Key::Tab, 'I', EditAction::Tab},
      {Key::Break, 'C', EditAction::Break},
  };
  for (const auto& row : table) {
    EXPECT_EQ(edit_command({row.key, 0}).action, row.action) << static_cast<int>(row.key);
    // Del has no control character, so its row checks the named key alone.
    if (row.control != 0) {
      EXPECT_EQ(edit_command(ctrl(row.control)).action, row.action) << row.control;
    }
  }
  // Ctrl+J gives Nothing while Ctrl+T below gives Ignore, and the two are not interchangeable:
  // both leave the text as it is, but Nothing ends insert mode and Ignore keeps it, as
  // WhichKeysLeaveInsertMode shows.
  EXPECT_EQ(edit_command(ctrl('J')).action, EditAction::Nothing);
  EXPECT_EQ(edit_command({Key::Character, 27}).action, EditAction::EraseLine);  // Esc
  EXPECT_EQ(edit_command(ctrl('T')).action, EditAction::Ignore);
}

TEST(EditCommand, KeysThatOnlyRingTheBellOrDoNothing) {
  // These keys have no use on a single line, yet they must answer with the bell, unlike the
  // function and modifier keys below, which are dropped in silence.
  for (Key key : {Key::Up, Key::Down, Key::CtrlHome, Key::CtrlPgUp, Key::CtrlPgDn, Key::PgUp,
                  Key::PgDn, Key::ShiftTab, Key::AltCharacter, Key::ModifiedFunction})
    EXPECT_EQ(edit_command({key, 0}).action, EditAction::Bell) << static_cast<int>(key);
  EXPECT_EQ(edit_command(ctrl('G')).action, EditAction::Bell);
  EXPECT_EQ(edit_command(ctrl('L')).action, EditAction::Bell);
  EXPECT_EQ(edit_command({Key::Function, 1}).action, EditAction::Ignore);
  EXPECT_EQ(edit_command({Key::Modifier, 0}).action, EditAction::Ignore);
}

TEST(EditCommand, OtherControlCodesAndHighCharactersAreTyped) {
  // The codes below 32 in this list are exactly those that the two tests above do not bind to an
  // action. If a control character gains a meaning, its code has to leave this list: 18 (Ctrl+R),
  // for example, is absent because it toggles insert mode.
  for (int code : {0, 1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26, 30, 31, 32, 97, 127, 128, 255}) {
    const EditCommand c = edit_command({Key::Character, static_cast<std::uint8_t>(code)});
    EXPECT_EQ(c.action, EditAction::Type) << code;
    // The comparison is with an int, so codes such as 128 and 255 must come back as positive
    // numbers, not sign-extended ones.
    EXPECT_EQ(c.character, code);
  }
}

// What remains after a run of keys: the editor itself for its line, cursor and mode, plus the two
// things that apply() reports for each key and the tests would otherwise lose. With no keys at
// all, the outcome reads as still editing.
struct Edited {
  LineEditor editor;
  int bells = 0;
  EditOutcome::Kind last = EditOutcome::Kind::Editing;
};

// Starts from an empty line in overwrite mode and sends each event through edit_command and then
// apply(). It does not stop at Enter or Break, so later keys in the list would still reach the
// editor.
Edited edit(const std::vector<KeyEvent>& events) {
  Edited r;
  for (const KeyEvent& e : events) {
    const EditOutcome o = r.editor.apply(edit_command(e));
    r.bells += o.bell ? 1 : 0;
    // Overwritten on each pass, so a test that looks for Accepted or Break must put that key last
    // in its list.
    r.last = o.kind;
  }
  return r;
}

// The cursor is an offset from 0 up to the line's length, where the length itself means just
// behind the last character. Word moves treat letters and digits as words: in "foo, bar baz"
// Ctrl+Left goes from 12 to 9 and then to 5. Tab types blanks up to the next multiple of 8, so
// from offset 2 it adds six, and from offset 8 a full eight.
TEST(LineEditor, Keys) {
  const auto Ov = EditMode::Overwrite;
  const auto In = EditMode::Insert;
  const struct {
    const char* name;
    std::vector<KeyEvent> keys;
    // One literal below is split after \x82 because the c and d that follow are hex digits and
    // would otherwise be read as part of the escape.
    std::string line;
    std::size_t cursor;
    EditMode mode;
    // Reaching either end of the line is not an error: Left at the start, Backspace on an empty
    // line and Del at the end all expect 0 here.
    int bells;
  } cases[] = {
      {"typing", keys({"abc"}), "abc", 3, Ov, 0},
      {"overwrite inside", keys({"abc", Key::Left, Key::Left, "X"}), "aXc", 2, Ov, 0},
      {"overwrite runs past the end", keys({"abc", Key::Left, "XYZ"}), "abXYZ", 5, Ov, 0},
      {"insert", keys({"abc", Key::Left, Key::Left, Key::Ins, "XY"}), "aXYbc", 3, In, 0},
      {"Ctrl+R toggles back", keys({"ab", ctrl('R'), ctrl('R'), Key::Home, "X"}), "Xb", 1, Ov, 0},
      {"Left at the start", keys({Key::Left, ctrl(']')}), "", 0, Ov, 0},
      {"Right at the end types a blank", keys({"ab", Key::Right}), "ab ", 3, Ov, 0},
      {"Ctrl+\\ likewise", keys({"ab", ctrl('\\'), ctrl('\\')}), "ab  ", 4, Ov, 0},
      {"Right inside moves", keys({"ab", Key::Home, Key::Right}), "ab", 1, Ov, 0},
      {"Home", keys({"abc", Key::Home}), "abc", 0, Ov, 0},
      {"Ctrl+K", keys({"abc", ctrl('K')}), "abc", 0, Ov, 0},
      {"End", keys({"abc", Key::Home, Key::End}), "abc", 3, Ov, 0},
      {"Ctrl+N", keys({"abc", Key::Home, ctrl('N')}), "abc", 3, Ov, 0},
      {"word left", keys({"foo, bar baz", Key::CtrlLeft}), "foo, bar baz", 9, Ov, 0},
      {"word left twice", keys({"foo, bar baz", Key::CtrlLeft, ctrl('B')}), "foo, bar baz", 5, Ov,
       0},
      {"word left passes separators first", keys({"ab  cd", Key::Left, Key::Left, Key::CtrlLeft}),
       "ab  cd", 0, Ov, 0},
      {"word left from inside a word", keys({"abcd", Key::Left, Key::CtrlLeft}), "abcd", 0, Ov, 0},
      {"word left at the start", keys({"ab", Key::Home, Key::CtrlLeft}), "ab", 0, Ov, 0},
      {"word right", keys({"foo, bar", Key::Home, Key::CtrlRight}), "foo, bar", 5, Ov, 0},
      {"word right to the end", keys({"foo, bar", Key::Home, ctrl('F'), ctrl('F')}), "foo, bar", 8,
       Ov, 0},
      {"words are letters and digits", keys({"a1_b2", Key::Home, Key::CtrlRight}), "a1_b2", 3, Ov,
       0},
      {"high characters separate words",
       keys({"ab\x82"
             "cd",
             Key::CtrlLeft}),
       "ab\x82"
       "cd",
       3, Ov, 0},
      {"erase to end", keys({"abcdef", Key::Left, Key::Left, Key::Left, Key::Left, Key::CtrlEnd}),
       "ab", 2, Ov, 0},
      {"Ctrl+E", keys({"abcdef", Key::Home, Key::Right, ctrl('E')}), "a", 1, Ov, 0},
      {"Esc", keys({"abc", Key::Left, Key::Esc}), "", 0, Ov, 0},
      {"Ctrl+U", keys({"abc", ctrl('U')}), "", 0, Ov, 0},
      {"Backspace", keys({"abc", Key::Left, Key::Backspace}), "ac", 1, Ov, 0},
      {"Ctrl+H", keys({"abc", ctrl('H')}), "ab", 2, Ov, 0},
      {"Backspace at the start deletes under the cursor", keys({"abc", Key::Home, Key::Backspace}),
       "bc", 0, Ov, 0},
      {"Backspace on an empty line", keys({Key::Backspace}), "", 0, Ov, 0},
      {"Del", keys({"abc", Key::Home, Key::Del}), "bc", 0, Ov, 0},
      {"Del at the end", keys({"abc", Key::Del}), "abc", 3, Ov, 0},
      {"Tab", keys({"ab", Key::Tab}), "ab      ", 8, Ov, 0},
      {"Tab on a boundary types eight", keys({"abcdefgh", ctrl('I')}), "abcdefgh        ", 16, Ov,
       0},
      {"Tab overwrites", keys({"abcdefghij", Key::Home, Key::Right, Key::Tab}), "a       ij", 8, Ov,
       0},
      {"Tab inserts", keys({"abc", Key::Home, Key::Ins, Key::Tab}), "        abc", 8, In, 0},
      {"Ctrl+J does nothing", keys({"ab", ctrl('J')}), "ab", 2, Ov, 0},
      {"bell keys", keys({"ab", Key::Up, Key::PgDn, ctrl('G'), Key::AltCharacter}), "ab", 2, Ov, 4},
      {"function keys do nothing", keys({"ab", KeyEvent{Key::Function, 3}}), "ab", 2, Ov, 0},
      {"Ctrl+T does nothing", keys({"ab", ctrl('T')}), "ab", 2, Ov, 0},
      {"control codes are typed", keys({ctrl('A'), ctrl('D'), KeyEvent{Key::Character, 0xE9}}),
       "\x01\x04\xE9", 3, Ov, 0},
  };
  for (const auto& c : cases) {
    const Edited r = edit(c.keys);
    EXPECT_EQ(r.editor.line(), c.line) << c.name;
    EXPECT_EQ(r.editor.cursor(), c.cursor) << c.name;
    EXPECT_EQ(r.editor.mode(), c.mode) << c.name;
    EXPECT_EQ(r.bells, c.bells) << c.name;
  }
}

// Keys that move the cursor, end or clear the line go back to overwrite mode, as does Ctrl+J
// although it changes no text. Typing, deleting one character, Tab, the bell and ignored keys keep
// insert mode.
TEST(LineEditor, WhichKeysLeaveInsertMode) {
  const std::vector<KeyEvent> leave = {
      {Key::Enter, 0}, {Key::Left, 0},     {Key::Right, 0},     {Key::Home, 0},
      {Key::End, 0},   {Key::CtrlLeft, 0}, {Key::CtrlRight, 0}, {Key::CtrlEnd, 0},
      {Key::Esc, 0},   ctrl('U'),          ctrl('J'),           {Key::Break, 0},
  };
  for (const KeyEvent& k : leave) {
    // Left has to come before Ins, since Left would itself end insert mode. The key under test is
    // then the only one that can change the mode.
    const Edited r = edit(keys({"abc", Key::Left, Key::Ins, k}));
    EXPECT_EQ(r.editor.mode(), EditMode::Overwrite)
        << static_cast<int>(k.key) << ' ' << int(k.character);
  }
  const std::vector<KeyEvent> keep = {
      {Key::Backspace, 0}, {Key::Del, 0},      {Key::Tab, 0}, {Key::Character, 'x'},
      {Key::Up, 0},        {Key::Function, 1}, ctrl('T'),
  };
  for (const KeyEvent& k : keep) {
    const Edited r = edit(keys({"abc", Key::Left, Key::Ins, k}));
    EXPECT_EQ(r.editor.mode(), EditMode::Insert)
        << static_cast<int>(k.key) << ' ' << int(k.character);
  }
}

// The named key and its control character must end the editing in the same way, and accepting must
// leave the line intact for the caller.
TEST(LineEditor, EnterAndBreakEndTheEditing) {
  EXPECT_EQ(edit(keys({"ab", Key::Enter})).last, EditOutcome::Kind::Accepted);
  EXPECT_EQ(edit(keys({"ab", ctrl('M')})).last, EditOutcome::Kind::Accepted);
  EXPECT_EQ(edit(keys({"ab", Key::Break})).last, EditOutcome::Kind::Break);
  EXPECT_EQ(edit(keys({"ab", ctrl('C')})).last, EditOutcome::Kind::Break);
  EXPECT_EQ(edit(keys({"ab", Key::Enter})).editor.line(), "ab");
}

// The limit is on the length of the line, not on the number of keys: whatever would make a 256th
// character is refused with one bell and leaves line and cursor as they were.
TEST(LineEditor, HoldsAtMost255Characters) {
  const std::string full(255, 'x');
  {
    // The cursor stands at 255, behind the last character, so even in overwrite mode the y would
    // have to lengthen the line.
    const Edited r = edit(keys({full, "y"}));
    EXPECT_EQ(r.editor.line(), full);
    EXPECT_EQ(r.bells, 1);
  }
  {  // Right at the end would type a blank.
    const Edited r = edit(keys({full, Key::Right}));
    EXPECT_EQ(r.editor.line(), full);
    EXPECT_EQ(r.editor.cursor(), 255u);
    EXPECT_EQ(r.bells, 1);
  }
  {  // Overwriting inside a full line still works...
    const Edited r = edit(keys({full, Key::Home, "ab"}));
    EXPECT_EQ(r.editor.line(), "ab" + full.substr(2));
    EXPECT_EQ(r.bells, 0);
  }
  {  // ...but inserting does not.
    const Edited r = edit(keys({full, Key::Home, Key::Ins, "a"}));
    EXPECT_EQ(r.editor.line(), full);
    EXPECT_EQ(r.editor.cursor(), 0u);
    EXPECT_EQ(r.bells, 1);
  }
}

// Tab either types its whole run of blanks or nothing, and a refusal rings once, not once per
// blank. The run is 8 minus the cursor modulo 8: at 247 that is 1, which gives 248, while at 250
// it is 6, which would give 256.
TEST(LineEditor, TabIsRefusedWholeWhenItsBlanksDoNotFit) {
  const struct {
    std::size_t typed;
    std::size_t length_after;
    int bells;
  } cases[] = {
      {247, 248, 0},  // one blank fits
      {248, 248, 1},  // eight blanks would make 256
      {250, 250, 1},  // six would make 256
      {254, 254, 1},  // two would make 256
  };
  for (const auto& c : cases) {
    const Edited r = edit(keys({std::string(c.typed, 'x'), Key::Tab}));
    EXPECT_EQ(r.editor.line().size(), c.length_after) << c.typed;
    EXPECT_EQ(r.bells, c.bells) << c.typed;
  }
  // Overwriting blanks inside a full line do fit.
  const Edited inside = edit(keys({std::string(255, 'x'), Key::Home, Key::Tab}));
  // From offset 0 in overwrite mode the eight blanks replace eight x's, so the length stays 255
  // and the limit does not come into play.
  EXPECT_EQ(inside.editor.line(), std::string(8, ' ') + std::string(247, 'x'));
  EXPECT_EQ(inside.bells, 0);
}

}  // namespace
}  // namespace vornak
