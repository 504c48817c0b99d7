// Music strings turned into sound entries: the program's own tunes, the lengths and
// pitches of every command, and the strings that must fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/run_failure.h"
#include "runtime/sound/sound.h"

namespace vornak {
namespace {

// The last member tells whether the entry counts. Tones and written pauses do, but the gap that
// ends a note does not, although it is as silent as a pause.
SoundEntry tone(std::uint32_t frequency, std::uint16_t ticks) {
  return {frequency, ticks, true};
}
SoundEntry pause(std::uint16_t ticks) {
  return {0, ticks, true};
}
SoundEntry gap(std::uint16_t ticks) {
  return {0, ticks, false};
}

// Starts from fresh settings on each call, so no string inherits from another: octave 4, quarter
// notes, tempo 120, normal articulation.
std::vector<SoundEntry> parse(std::string_view music) {
  MusicSettings settings;
  return parse_music(music, settings);
}

// A quarter note at tempo 120 in normal articulation: 262 ticks of tone, 37 of gap.
void add_quarter(std::vector<SoundEntry>& entries, std::uint32_t frequency) {
  // A length is 96,000 / (tempo * length) units, here 96,000 / (120 * 4) = 200. Seven eighths of
  // it, 175 units, sound and one eighth, 25, is the gap. A unit is one and a half ticks, rounded
  // down: 262 and 37.
  entries.push_back(tone(frequency, 262));
  entries.push_back(gap(37));
}

struct ProgramString {
  const char* music;
  std::vector<SoundEntry> entries;
};

class ProgramStrings : public ::testing::TestWithParam<ProgramString> {};

TEST_P(ProgramStrings, MakeTheirEntries) {
  EXPECT_EQ(parse(GetParam().music), GetParam().entries) << GetParam().music;
}

INSTANTIATE_TEST_SUITE_P(
    Title, ProgramStrings,
    ::testing::Values(ProgramString{"o0 p60", {pause(19)}},
                      ProgramString{"o6 p12 A", {pause(99), tone(7040, 262), gap(37)}},
                      ProgramString{"o1 p6 G", {pause(199), tone(196, 262), gap(37)}},
                      ProgramString{"o0 p1 F", {pause(1200), tone(87, 262), gap(37)}}));

// One pause, 19 notes of two entries each, three short pauses and a last note of two: 1 + 38 + 3 +
// 2 = 44. Octaves begin at C, so in octave 1 the C after B drops from 247 to 131.
TEST(ClosingTune, MakesItsFortyFourEntries) {
  std::vector<SoundEntry> expected{pause(1200)};
  for (std::uint32_t f : {220, 247, 131, 147, 165, 175, 196, 196, 175, 165, 147, 131, 247, 220, 247,
                          880, 73, 73, 587}) {
    add_quarter(expected, f);
  }
  for (int i = 0; i < 3; ++i) expected.push_back(pause(18));
  add_quarter(expected, 1568);

  const auto entries = parse("p1 o1 ABCDEFGGFEDCBAB o3 A o0 D D o3 D o4 P64 P64 P64 G");
  EXPECT_EQ(entries.size(), 44u);
  EXPECT_EQ(entries, expected);
}

class RejectedStrings : public ::testing::TestWithParam<const char*> {};

TEST_P(RejectedStrings, FailWithIllegalFunctionCall) {
  try {
    parse(GetParam());
    // Reached only if the string was parsed without an exception.
    ADD_FAILURE() << '"' << GetParam() << "\" was accepted";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code, ErrorCode::IllegalFunctionCall) << GetParam();
    EXPECT_EQ(failure.site, Site::PlayMusic) << GetParam();
    EXPECT_EQ(failure.message(), "Illegal function call");
  }
}

// Mostly one step outside a limit: octaves end at 6, lengths at 64 and note numbers at 84, and
// tempos run from 32 to 255. The last string is too large for 64 bits and must be refused, not
// wrapped into the valid range.
INSTANTIATE_TEST_SUITE_P(OutOfRange, RejectedStrings,
                         ::testing::Values("O7", "L0", "L65", "T31", "T256", "P65", "N85", "A65",
                                           "C#65", "T99999999999999999999"));
// A sharp or flat must land on a black key, so B, E, C and F each refuse one sign. In the last
// string the blanks do not part the sign from its note.
INSTANTIATE_TEST_SUITE_P(NoSuchNote, RejectedStrings,
                         ::testing::Values("B#", "B+", "C-", "E#", "E+", "F-", "b#", "o3 e +"));
// A note takes one sign, then its length, then dots, which is why a second sign or a number after
// a dot fails.
INSTANTIATE_TEST_SUITE_P(NoSuchCommand, RejectedStrings,
                         ::testing::Values("H", "X", "Xa$;", "Z", "A;B", "O=4", "A##", "A-#", "M",
                                           "MX", "M4", "A.4", "1", "#", "."));
// Blanks are skipped before a number, but a letter, a dot or the end of the string does not stand
// in for one.
INSTANTIATE_TEST_SUITE_P(MissingNumber, RejectedStrings,
                         ::testing::Values("O", "O A", "L", "T", "N", "P", "A P", "P.", "O<",
                                           "T   "));

// Settings are written as each command is read and are not rolled back, so those before the X stay
// in force.
TEST(MusicString, FailureKeepsTheSettingsReadBeforeIt) {
  MusicSettings settings;
  EXPECT_THROW(parse_music("O2 L8 MS T200 X", settings), RunFailure);
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(settings.default_length, 8);
  EXPECT_EQ(settings.tempo, 200);
  EXPECT_EQ(settings.articulation, Articulation::Staccato);
}

// Dots do not turn P0 into a pause. This differs from N0, which is a pause of the default length.
TEST(MusicString, PZeroQueuesNothing) {
  EXPECT_TRUE(parse("P0").empty());
  EXPECT_TRUE(parse("P0..").empty());
  EXPECT_TRUE(parse("").empty());
  EXPECT_TRUE(parse(" \t ").empty());
}

TEST(MusicString, OctaveStepsStopAtTheEnds) {
  struct Case {
    const char* music;
    int octave;
    std::uint32_t a;
  };
  // Steps past an end are dropped, not remembered: after O0<<< the octave is still 0, so a single
  // > reaches octave 1 and A is 220.
  for (const Case& c : {Case{"O0 < A", 0, 110}, Case{"O0<<<>A", 1, 220}, Case{"O6 > A", 6, 7040},
                        Case{"O5>>>A", 6, 7040}, Case{"O3 > A", 4, 1760}, Case{"O3 < A", 2, 440}}) {
    MusicSettings settings;
    const auto entries = parse_music(c.music, settings);
    ASSERT_FALSE(entries.empty()) << c.music;
    EXPECT_EQ(entries[0].frequency, c.a) << c.music;
    EXPECT_EQ(settings.octave, c.octave) << c.music;
  }
}

// Blanks and tabs are ignored even inside a number or between M and its letter, so P1 2 is one
// pause of length 12 and not a P1 followed by a stray 2.
TEST(MusicString, LettersAndBlanksDoNotMatter) {
  EXPECT_EQ(parse("o6 p12 a"), parse("O6P12A"));
  EXPECT_EQ(parse("P1 2"), parse("P12"));
  EXPECT_EQ(parse("o\t6 p 1\t2 a 1 6 . ."), parse("O6P12A16.."));
  EXPECT_EQ(parse("t 1 2 0 l 1 6 c # d - ml ms mn"), parse("T120L16C#D-MLMSMN"));
  EXPECT_EQ(parse("m s a"), parse("MSA"));
  EXPECT_EQ(parse("n 4 9"), parse("N49"));
}

TEST(MusicString, PitchesFollowTheOctaveSixTable) {
  struct Case {
    const char* music;
    std::uint32_t frequency;
  };
  // Each octave down halves the pitch, rounded to the nearest whole number: B is 7902 in octave 6
  // and 7902 / 32 = 246.9, so 247, in octave 1. N counts semitones from 1 at the C of octave 0;
  // N58 is 57 steps up, four octaves and nine semitones, which is the A at 1760.
  for (const Case& c : {
           Case{"O0A", 110},  Case{"O1A", 220},  Case{"O2A", 440},  Case{"O3A", 880},
           Case{"O4A", 1760}, Case{"O5A", 3520}, Case{"O6A", 7040}, Case{"O0F", 87},
           Case{"O0C", 65},   Case{"O6B", 7902}, Case{"O6C", 4186}, Case{"O5C#", 2218},
           Case{"O0D", 73},   Case{"O3D", 587},  Case{"O4G", 1568}, Case{"O1B", 247},
           Case{"N1", 65},    Case{"N12", 123},  Case{"N13", 131},  Case{"N49", 1047},
           Case{"N58", 1760}, Case{"N84", 7902}, Case{"O0 C#", 69}, Case{"O0 D-", 69},
           Case{"G#", 1661},  Case{"A-", 1661},  Case{"G+", 1661},  Case{"B-", 1865},
           Case{"E-", 1245},
       }) {
    const auto entries = parse(c.music);
    ASSERT_FALSE(entries.empty()) << c.music;
    EXPECT_EQ(entries[0].frequency, c.frequency) << c.music;
    EXPECT_TRUE(entries[0].counts) << c.music;
  }
}

TEST(MusicString, LengthsDotsAndArticulation) {
  struct Case {
    const char* music;
    std::vector<SoundEntry> entries;
  };
  // Tone and gap are rounded down separately. For A8. with 150 units, 131 sound and 18 are the
  // gap, giving 196 and 27 ticks. At T255 L64 a note has 5 units: 4 sound and an eighth rounds to
  // nothing, so no gap entry is made. Each dot adds half of the previous addition, rounded down;
  // seven dots on 3,000 units make 5,974, or 8,961 ticks.
  for (const Case& c : {
           // A dotted eighth: 100 + 50 units, tone 131 and gap 18 units.
           Case{"A8.", {tone(1760, 196), gap(27)}},
           Case{"MS A", {tone(1760, 225), gap(75)}},
           Case{"ML A", {tone(1760, 300)}},
           Case{"MN A", {tone(1760, 262), gap(37)}},
           // 200 + 100 + 50 units.
           Case{"A..", {tone(1760, 459), gap(64)}},
           // A length of 0 is the default length.
           Case{"L8 A0", {tone(1760, 130), gap(18)}},
           Case{"L8 A", {tone(1760, 130), gap(18)}},
           Case{"L8 A4", {tone(1760, 262), gap(37)}},
           // Pauses ignore articulation and take dots: 200 + 100 + 50 + 25 units.
           Case{"MS P4...", {pause(562)}},
           Case{"ML P64", {pause(18)}},
           // N uses the default length; N0 is a pause of it.
           Case{"L2 N58", {tone(1760, 525), gap(75)}},
           Case{"N0", {pause(300)}},
           Case{"N0.", {pause(450)}},
           // The shortest note has no gap; the longest pause is 3,000 units.
           Case{"T255 L64 A", {tone(1760, 6)}},
           Case{"T255 ML L64 A", {tone(1760, 7)}},
           Case{"T32 P1", {pause(4500)}},
           Case{"T32 P1.......", {pause(8961)}},
       }) {
    EXPECT_EQ(parse(c.music), c.entries) << c.music;
  }
}

TEST(MusicString, SettingsCarryOverAndChangeOnlyByCommands) {
  MusicSettings settings;
  // Commands that only change settings make no entries; their effect shows in the settings object
  // passed on to the next call.
  EXPECT_TRUE(parse_music("o2 l8 t60 ms mb", settings).empty());
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(settings.default_length, 8);
  EXPECT_EQ(settings.tempo, 60);
  EXPECT_EQ(settings.articulation, Articulation::Staccato);
  EXPECT_TRUE(settings.background);
  // 96,000 / (60 * 8) = 200 units: staccato 150 + 50.
  EXPECT_EQ(parse_music("A", settings), (std::vector<SoundEntry>{tone(440, 225), gap(75)}));
  parse_music("mf ml", settings);
  EXPECT_FALSE(settings.background);
  EXPECT_EQ(settings.articulation, Articulation::Legato);
}

TEST(MusicString, NumbersMayHaveLeadingZerosAndAnyLength) {
  // Only the value matters, not the number of digits, so 22 digits that come to 6 are a valid
  // octave.
  EXPECT_EQ(parse("O0000000000000000000006 A"), parse("O6A"));
  EXPECT_EQ(parse("L0000064 A"), parse("L64A"));
}

}  // namespace
}  // namespace vornak
