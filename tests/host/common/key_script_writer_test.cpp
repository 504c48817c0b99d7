// Writing key scripts: whatever the keyboard can send is written so that the script reads
// back as the same keys, at the same cycle.
#include "host/common/key_script_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/key_script.h"

namespace vornak {
namespace {

// Every key event the real keyboard (and a paste) can give the program.
std::vector<KeyEvent> keyboard_events() {
  std::vector<KeyEvent> events;
  // The counter is an int because a byte could never reach 256 and the loop would not end. Code 27
  // is left out here, since Esc comes as a key of its own below.
  for (int c = 1; c < 256; ++c) {
    if (c != 27) events.push_back({Key::Character, static_cast<std::uint8_t>(c)});
  }
  for (Key k :
       {Key::Enter,    Key::Esc,      Key::Backspace, Key::Tab,       Key::Left,     Key::Right,
        Key::Up,       Key::Down,     Key::Home,      Key::End,       Key::Ins,      Key::Del,
        Key::PgUp,     Key::PgDn,     Key::CtrlLeft,  Key::CtrlRight, Key::CtrlHome, Key::CtrlEnd,
        Key::CtrlPgUp, Key::CtrlPgDn, Key::ShiftTab,  Key::Modifier,  Key::Break}) {
    events.push_back({k, 0});
  }
  // For both kinds of function key the character field carries the key's number, 1 to 12.
  for (std::uint8_t n = 1; n <= 12; ++n) {
    events.push_back({Key::Function, n});
    events.push_back({Key::ModifiedFunction, n});
  }
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
    events.push_back({Key::AltCharacter, static_cast<std::uint8_t>(c)});
  }
  return events;
}

// Alone, a key stands at the start of its line, where a plain # or @ would begin a comment or a
// time. After an x and doubled, it must also hold inside a line and next to itself.
TEST(KeyScriptWriter, EveryKeyReadsBackAsItselfAloneFirstOrInsideALine) {
  for (const KeyEvent& key : keyboard_events()) {
    SCOPED_TRACE(testing::Message() << "key " << int(key.key) << " " << int(key.character));
    for (const std::vector<KeyEvent>& keys :
         {std::vector<KeyEvent>{key}, std::vector<KeyEvent>{{Key::Character, 'x'}, key, key}}) {
      // Without the closing Enter the writer has to say so in the line, because the reader
      // otherwise takes the line end as an Enter key.
      const std::string line = keys_line(keys, false);
      const KeyScript script = parse_key_script(line + "\n");
      ASSERT_EQ(script.size(), 1u) << line;
      EXPECT_EQ(script[0].keys, keys) << line;
    }
  }
}

TEST(KeyScriptWriter, ALineWithEnterEndsInTheLineEnd) {
  const std::vector<KeyEvent> keys = {{Key::Character, '#'}, {Key::Character, '{'}};
  // The # is wrapped in braces and the { is doubled. With true the line end itself stands for the
  // Enter, so nothing is added; with false {NoEnter} follows.
  EXPECT_EQ(keys_line(keys, true), "{#}{{");
  EXPECT_EQ(keys_line(keys, false), "{#}{{{NoEnter}");
  EXPECT_EQ(keys_line({}, true), "");
  const KeyScript script = parse_key_script(keys_line(keys, true) + "\n@at 1\n{@}\n");
  // The @at line only sets the time of the line after it and does not count as a line, so two
  // remain.
  ASSERT_EQ(script.size(), 2u);
  EXPECT_EQ(script[0].keys, (std::vector<KeyEvent>{keys[0], keys[1], {Key::Enter}}));
  EXPECT_EQ(script[1].keys, (std::vector<KeyEvent>{{Key::Character, '@'}, {Key::Enter}}));
}

TEST(KeyScriptWriter, TimesReadBackToTheCycle) {
  // The times lie at zero, on both sides of a whole second and past a full day, where a rounding
  // slip in the written seconds would land on a neighbouring cycle.
  for (Cycles t : {Cycles{0}, Cycles{1}, Cycles{2'047}, kTimerHz - 1, kTimerHz, kTimerHz + 1,
                   Cycles{123'456'789}, Cycles{3'600} * kTimerHz * 24 + 596'591}) {
    const std::string line = at_line(t);
    const KeyScript script = parse_key_script(line + "\nx\n");
    ASSERT_EQ(script.size(), 1u) << line;
    EXPECT_EQ(script[0].timing, ScriptLine::Timing::At);
    EXPECT_EQ(script[0].time, t) << line;
  }
  // One and a half times the cycles of a second give 1.5, written with seven decimals.
  EXPECT_EQ(at_line(kTimerHz * 3 / 2), "@at 1.5000000");
}

TEST(KeyScriptClock, TheFirstLineTellsTheTimeOfDay) {
  const TimeOfDay noon{12, 0, 0, 0};
  EXPECT_EQ(clock_line({9, 5, 7, 3}), "# clock 09:05:07.03");
  const std::string recorded = clock_line({23, 59, 58, 99}) + "\r\n# note\nb\n";
  const auto clock = script_clock(recorded);
  ASSERT_TRUE(clock.has_value());
  EXPECT_EQ(clock_text(*clock), "23:59:58.99");
  // The clock line and the note are both skipped, which leaves only the line with b.
  EXPECT_EQ(parse_key_script(recorded).size(), 1u);  // to the keys it is a comment

  // Refused are an empty script, a clock that is not on the first line, one without the space
  // after the #, hour 24, a time without seconds and a word.
  for (const char* text : {"", "b\n# clock 12:00:00.00\n", "#clock 12:00:00.00\n",
                           "# clock 24:00:00.00\n", "# clock 12:00\n", "# clock noon\n"}) {
    EXPECT_EQ(script_clock(text).has_value(), false) << text;
  }
  // The hundredths may be left out and then count as zero. The fallback time differs from noon, so
  // a clock that was not read fails the check too.
  EXPECT_EQ(clock_text(script_clock("# clock 12:00:00\n").value_or(TimeOfDay{1, 1, 1, 1})),
            clock_text(noon));
}

}  // namespace
}  // namespace vornak
