// Music strings the fuzzer found handled wrongly.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "runtime/run_failure.h"
#include "runtime/sound/music_settings.h"
#include "runtime/sound/sound.h"

namespace vornak {
namespace {

using namespace std::string_literals;

// A NUL byte is no command: the string fails there, like any other stray character, instead
// of ending quietly with the notes before it.
TEST(MusicRegression, NulIsABadCommandNotTheEnd) {
  for (const std::string& music : {"\0"s, "A\0"s, "B\0\0\0\xe7"s, "O3\0H"s, "M\0"s, "C \0 D"s}) {
    MusicSettings settings;
    try {
      parse_music(music, settings);
      ADD_FAILURE() << "read to the end: " << testing::PrintToString(music);
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.code, ErrorCode::IllegalFunctionCall);
      EXPECT_EQ(failure.site, Site::PlayMusic);
    }
  }
  // What comes before the NUL has been read: the settings it changed stay changed.
  MusicSettings settings;
  EXPECT_THROW(parse_music("O2 L8\0O5"s, settings), RunFailure);
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(settings.default_length, 8);
}

}  // namespace
}  // namespace vornak
