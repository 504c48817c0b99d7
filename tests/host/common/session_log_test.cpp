// The transcript and sound-log lines every host writes: the tests of the window and the page
// hold them against the replay's, so their form is fixed to the byte.
#include "host/common/session_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "cp437/cp437.h"

namespace vornak::session_log {
namespace {

using namespace std::literals;

InputWait prompt(int row, int column, std::string_view text) {
  return {InputWait::Kind::Prompt, row, column, text, "printed before, never logged"};
}

TEST(SessionLog, WaitLinesKeepThePromptsCodePage437BytesAsTheyAre) {
  const struct {
    std::int64_t tick;
    InputWait wait;
    std::string line;
  } cases[] = {
      {0, prompt(1, 1, "Your question"), "0 1 1 Your question"},
      {1234, prompt(23, 40, ""), "1234 23 40 "},
      // Accented letters, box drawing and the graphic characters of the control codes stay
      // single bytes: the replay's files are code page 437.
      {7, prompt(12, 5, "\x82t\x82 \x9C \xC9\xCD\xBB \xE1\x01\x7F"),
       "7 12 5 \x82t\x82 \x9C \xC9\xCD\xBB \xE1\x01\x7F"},
      {7, prompt(3, 9, "  spaced  out  "), "7 3 9   spaced  out  "},
      {9, prompt(2, 2, "a\0b"sv), "9 2 2 a\0b"s},  // a NUL does not cut the line short
      {5, {InputWait::Kind::AnyKey}, "5 KEY"},
      // A wait for any key has no prompt: whatever the fields hold is left out.
      {42, {InputWait::Kind::AnyKey, 3, 4, "ignored"}, "42 KEY"},
      {std::numeric_limits<std::int64_t>::max(),
       {InputWait::Kind::AnyKey},
       "9223372036854775807 KEY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(wait_line(c.tick, c.wait), c.line);
  }
}

TEST(SessionLog, ThePagesUtf8LineDiffersFromTheFileLineOnlyInThePrompt) {
  // The page turns the whole line into UTF-8; only the prompt may change by it.
  const std::string text = "\x82\xC9\xCD\xBB\x01 ok";
  const std::string page = utf8_from_cp437(wait_line(1234, prompt(23, 40, text)));
  EXPECT_EQ(page, "1234 23 40 " + utf8_from_cp437(text));
  EXPECT_EQ(page, "1234 23 40 \u00E9\u2554\u2550\u2557\u263A ok");
  EXPECT_EQ(utf8_from_cp437(wait_line(-3, {InputWait::Kind::AnyKey})), "-3 KEY");
}

TEST(SessionLog, TheTickIsTheSoundTickTheMomentFallsIn) {
  EXPECT_EQ(tick_at(0), 0);
  EXPECT_EQ(tick_at(kSoundTickCycles - 1), 0);
  EXPECT_EQ(tick_at(kSoundTickCycles), 1);
  EXPECT_EQ(tick_at(1000 * kSoundTickCycles + 5), 1000);
}

TEST(SessionLog, EndLines) {
  for (const auto& [status, line] :
       {std::pair{0, "END 0"}, {1, "END 1"}, {3, "END 3"}, {255, "END 255"}, {-1, "END -1"}}) {
    EXPECT_EQ(end_line(status), line);
  }
}

TEST(SessionLog, SoundLines) {
  const struct {
    std::int64_t tick;
    SoundEntry entry;
    std::string_view line;
  } cases[] = {
      {0, {440, 18, true}, "0 440 18"},
      {12, {0, 3, true}, "12 0 3"},   // a pause
      {12, {0, 1, false}, "12 0 1"},  // the gap between notes is logged the same way
      {98765, {37, 65535, true}, "98765 37 65535"},
      {std::numeric_limits<std::int64_t>::min(),
       {std::numeric_limits<std::uint32_t>::max(), 65535, true},
       "-9223372036854775808 4294967295 65535"},  // the longest line there can be
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SoundLine(c.tick, c.entry).text(), c.line);
  }
}

}  // namespace
}  // namespace vornak::session_log
