// Recording a session: the script it writes, and that the script types the same keys at
// the same moments.
#include "host/common/session_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/key_script.h"

namespace vornak {
namespace {

constexpr KeyEvent ch(char c) {
  return {Key::Character, static_cast<std::uint8_t>(c)};
}
constexpr KeyEvent kEnter{Key::Enter};

// Collects the recorder's lines, which arrive without line ends; text() adds them to form a
// script. The callback holds this object's address, so a copy's recorder would still append to the
// original. Being declared after lines, the recorder is destroyed first.
struct Recording {
  std::vector<std::string> lines;
  SessionRecorder recorder{[this](std::string_view line) { lines.emplace_back(line); }};
  std::string text() const {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }
};

// Keys outside a prompt are written singly, while those at a prompt gather until line_entered()
// and share the time of the last one: h, Backspace and # come back at 9,000, not at 5,000 to
// 7,000.
TEST(SessionRecorder, APromptsLineGoesAtItsEnterOtherKeysEachAtTheirOwnTime) {
  Recording r;
  r.recorder.clock_read({12, 34, 56, 78});
  r.recorder.clock_read({1, 1, 1, 1});   // only the first reading counts
  r.recorder.key_taken(ch('b'), 1'000);  // typed ahead during the title
  r.recorder.key_taken(kEnter, 1'500);
  r.recorder.input_wait_begins(InputWait::Kind::Prompt);
  r.recorder.key_taken(ch('h'), 5'000);
  r.recorder.key_taken({Key::Backspace}, 6'000);
  r.recorder.key_taken(ch('#'), 7'000);
  r.recorder.key_taken(kEnter, 9'000);
  r.recorder.line_entered();
  r.recorder.key_taken({Key::Modifier}, 9'500);  // ends the pause after the answer
  r.recorder.input_wait_begins(InputWait::Kind::AnyKey);
  r.recorder.key_taken(ch('y'), 12'000);
  r.recorder.input_wait_begins(InputWait::Kind::Prompt);
  r.recorder.key_taken(ch('n'), 13'000);  // the window closed before Enter
  // Writes out the n still gathered for the unfinished prompt.
  r.recorder.finish();

  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], "# clock 12:34:56.78");
  EXPECT_TRUE(r.lines[1].starts_with("# ")) << r.lines[1];
  const std::vector<std::string> body(r.lines.begin() + 2, r.lines.end());
  // A script line implies Enter at its end, so a lone Enter is an empty line and {NoEnter} marks
  // keys without one. Times are in seconds: 1,500 / 1,193,180 is written as 0.0012571.
  EXPECT_EQ(body, (std::vector<std::string>{"@at 0.0008381", "b{NoEnter}", "@at 0.0012571", "",
                                            "@at 0.0075429", "h{Backspace}#", "@at 0.0079619",
                                            "{Shift}{NoEnter}", "@at 0.0100572", "y{NoEnter}",
                                            "@at 0.0108953", "n{NoEnter}"}));

  // Seven decimals are steps of about 0.12 cycle, fine enough for parsing to recover the exact
  // cycle: 0.0012571 s is 1,499.95, which rounds to 1,500.
  const KeyScript script = parse_key_script(r.text());
  ASSERT_EQ(script.size(), 6u);
  const std::vector<std::pair<Cycles, std::vector<KeyEvent>>> expected = {
      {1'000, {ch('b')}},
      {1'500, {kEnter}},
      {9'000, {ch('h'), {Key::Backspace}, ch('#'), kEnter}},
      {9'500, {{Key::Modifier}}},
      {12'000, {ch('y')}},
      {13'000, {ch('n')}}};
  for (std::size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(script[i].timing, ScriptLine::Timing::At) << i;
    EXPECT_EQ(script[i].time, expected[i].first) << i;
    EXPECT_EQ(script[i].keys, expected[i].second) << i;
  }
  EXPECT_EQ(clock_text(script_clock(r.text()).value()), "12:34:56.78");
}

// Ctrl+M arrives as character 13, not as Key::Enter, so it is written out with {NoEnter};
// otherwise the replay would type an Enter that was never pressed.
TEST(SessionRecorder, ALineAcceptedWithoutEnterKeepsItsKey) {
  Recording r;
  r.recorder.input_wait_begins(InputWait::Kind::Prompt);
  r.recorder.key_taken(ch('a'), 100);
  r.recorder.key_taken({Key::Character, 13}, 200);  // Ctrl+M
  r.recorder.line_entered();
  r.recorder.finish();
  ASSERT_EQ(r.lines.size(), 3u);  // no clock was read: no clock line
  EXPECT_TRUE(r.lines[0].starts_with("# ")) << r.lines[0];
  EXPECT_EQ(r.lines[2], "a{Ctrl+M}{NoEnter}");
  EXPECT_FALSE(script_clock(r.text()).has_value());
}

}  // namespace
}  // namespace vornak
