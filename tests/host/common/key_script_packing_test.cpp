// Key scripts are kept packed: every line must come back exactly as it went in, by index,
// in order and through the feed, whatever its keys, its time and its line number.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "host/common/script_feed.h"

namespace vornak {
namespace {

using Timing = ScriptLine::Timing;

constexpr KeyEvent ch(std::uint8_t c) {
  return {Key::Character, c};
}
constexpr KeyEvent kEnter{Key::Enter};

void expect_same(const ScriptLine& got, const ScriptLine& want, std::size_t index) {
  EXPECT_EQ(got.timing, want.timing) << "line " << index;
  EXPECT_EQ(got.time, want.time) << "line " << index;
  EXPECT_EQ(got.keys, want.keys) << "line " << index;
  EXPECT_EQ(got.line_number, want.line_number) << "line " << index;
}

// The lines that pack least plainly: the escape byte as a character, an Enter that is not
// the plain one, keys after the last Enter, counts and steps past one byte, steps back,
// and times at the ends of their range.
std::vector<ScriptLine> awkward_lines() {
  std::vector<KeyEvent> long_line;
  for (int i = 0; i < 300; ++i) long_line.push_back(ch(static_cast<std::uint8_t>(i)));
  return {
      {Timing::Untimed, 0, {kEnter}, 1},
      {Timing::Untimed, 0, {}, 2},
      {Timing::Untimed, 0, {kEnter, kEnter}, 3},
      {Timing::Untimed, 0, {ch(0xff), ch(0xfe), ch(0), kEnter}, 4},
      {Timing::Untimed, 0, {{Key::Enter, 13}}, 5},
      {Timing::Untimed, 0, {kEnter, ch('a')}, 6},
      {Timing::At, 0, {{Key::Function, 12}, {Key::AltCharacter, 'Q'}, {Key::Break}}, 7},
      {Timing::AfterPrevious, 1, {ch('x')}, 14},
      {Timing::At, std::numeric_limits<Cycles>::max(), {kEnter}, 15},
      {Timing::AfterPrevious, -5, {kEnter}, 1'000'000},
      {Timing::Untimed, 0, long_line, 1'000'001},
      {Timing::Untimed, 0, {ch('y'), kEnter}, 0},  // a step back, as lines made in code have
      {Timing::At, std::numeric_limits<Cycles>::min(), {}, std::numeric_limits<int>::max()},
      {Timing::Untimed, 0, {kEnter}, std::numeric_limits<int>::min()},
  };
}

TEST(KeyScriptPacking, EveryLineComesBackAsItWent) {
  // Enough lines that reading by index starts from marks past the first.
  std::vector<ScriptLine> lines;
  for (int round = 0; round < 60; ++round) {
    for (const ScriptLine& line : awkward_lines()) lines.push_back(line);
  }
  KeyScript script;
  for (const ScriptLine& line : lines) script.push_back(line);
  ASSERT_EQ(script.size(), lines.size());

  for (std::size_t i = 0; i < lines.size(); ++i) expect_same(script[i], lines[i], i);
  std::size_t index = 0;
  for (const ScriptLine& line : script) {
    expect_same(line, lines[index], index);
    ++index;
  }
  EXPECT_EQ(index, lines.size());

  // Through the feed, one line at a time: each line's keys stay as they are until the next.
  ScriptFeed feed(script);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(feed.lines_left(), lines.size() - i);
    EXPECT_EQ(feed.next_untimed(), lines[i].timing == Timing::Untimed) << i;
    EXPECT_EQ(feed.deliver(0), lines[i].keys) << i;
  }
  EXPECT_EQ(feed.lines_left(), 0u);
  EXPECT_FALSE(feed.next_time().has_value());
  EXPECT_FALSE(feed.next_untimed());
}

TEST(KeyScriptPacking, ParsedScriptsReadTheSameByIndexAndInOrder) {
  struct Case {
    std::string text;
    std::vector<int> line_numbers;
  };
  std::string comments;
  for (int i = 0; i < 40; ++i) comments += "# note\n";
  const std::vector<Case> cases = {
      {"", {}},
      {"\n\n\n", {1, 2, 3}},
      {"{Enter}\n{Enter}{NoEnter}\n{NoEnter}\n", {1, 2, 3}},
      {"@wait 0\n\n@at 99999\n\xff{Enter}\r\n", {2, 4}},
      {comments + "a\n" + comments + "@wait 1.5\nb", {41, 83}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const KeyScript script = parse_key_script(c.text);
    ASSERT_EQ(script.size(), c.line_numbers.size());
    std::size_t index = 0;
    for (const ScriptLine& line : script) {
      EXPECT_EQ(line.line_number, c.line_numbers[index]);
      expect_same(script[index], line, index);
      ++index;
    }
  }
  const KeyScript timed = parse_key_script("@wait 0\n\n@at 99999\n\xff{Enter}\r\n");
  EXPECT_EQ(timed[0].keys, (std::vector<KeyEvent>{kEnter}));
  EXPECT_EQ(timed[0].timing, Timing::AfterPrevious);
  EXPECT_EQ(timed[1].keys, (std::vector<KeyEvent>{ch(0xff), kEnter, kEnter}));
  EXPECT_EQ(timed[1].time, Cycles{99'999} * kTimerHz);
}

}  // namespace
}  // namespace vornak
