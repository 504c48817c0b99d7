// The simulated host: virtual time, sound ticks, key delivery from the script, recording.
#include "host/sim/sim_host.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/common/key_script.h"
#include "runtime/sound/sound_player.h"

namespace vornak {
namespace {

// A wait without limit when the script is used up asks the program to end, at once.
void expect_ran_out(SimHost& host, const Frame& frame) {
  // The time is taken before the wait, because the three checks after it all compare with this
  // moment: asking for the end must not move the clock. The host must not have asked for the end
  // yet, so call this once per host, after the script's keys have been taken.
  const Cycles before = host.now();
  EXPECT_FALSE(host.end_requested());
  host.wait(frame, kForever);
  EXPECT_TRUE(host.end_requested());
  EXPECT_EQ(host.script_ran_out(), before);
  EXPECT_EQ(host.now(), before);
  host.wait(frame, kForever);  // and every later wait returns at once too
  EXPECT_EQ(host.now(), before);
}

// The cast through an unsigned byte is needed twice over: braces refuse a narrowing from char, and
// a plain char above 0x7f may be negative.
constexpr KeyEvent ch(char c) {
  return {Key::Character, static_cast<std::uint8_t>(c)};
}
constexpr KeyEvent kEnter{Key::Enter};

// A small picture to hand to the host.
struct TestFrame {
  // One byte per pixel, row after row, so pixel (x, y) is at y * 4 + x. Index 3, which the tests
  // below change, is the last pixel of the top row.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(4 * 2, 0);
  Frame frame() const {
    Frame f;
    f.mode = 12;
    f.width = 4;
    f.height = 2;
    f.pixels = pixels;
    // A colour other than black, so that a test can see that the palette goes into the shot along
    // with the pixels.
    f.colours[1] = {63, 0, 0};
    return f;
  }
};

// Records the virtual time of every tick; sounds `frequency` while `busy_ticks` remain.
class TickRecorder final : public SoundTickSink {
 public:
  explicit TickRecorder(SimHost& host) : host_(host) {}
  // The time is noted first, then the tick is counted off, and the frequency returned is the one
  // that holds after this tick. With busy_ticks at 3, three ticks return 440, 440 and 0, so the
  // third leaves the speaker at rest.
  std::uint32_t sound_tick() override {
    ticks.push_back(host_.now());
    if (busy_ticks > 0) --busy_ticks;
    return sounding_frequency();
  }
  std::uint32_t sounding_frequency() const override { return busy_ticks > 0 ? 440 : 0; }
  // Turns false on the same tick that returns frequency 0. From then on a wait has no reason to
  // stop at tick boundaries.
  bool active() const override { return busy_ticks > 0; }
  // The recorder plays no sound entries, so it has nothing to tell a listener.
  void set_listener(SoundEntryListener*) override {}
  std::vector<Cycles> ticks;
  // Set by the tests while the host is running; 0 is a speaker at rest, and sound_tick never takes
  // it below 0.
  int busy_ticks = 0;

 private:
  // Read inside sound_tick for the current time, so the host must outlive the recorder. The tests
  // declare the host first for that reason.
  SimHost& host_;
};

// Takes the keys already delivered, in order, and leaves the queue empty. It passes no time and
// starts no wait, so script lines still to come stay where they are.
std::vector<KeyEvent> drain(SimHost& host) {
  std::vector<KeyEvent> keys;
  while (auto key = host.take_key()) keys.push_back(*key);
  return keys;
}

// Adding a half before the cast, which cuts off the fraction, rounds to the nearest cycle for
// times that are not negative. For 0.001 s that is about 1193.18 + 0.5, cut to 1193.
constexpr Cycles seconds(double s) {
  return static_cast<Cycles>(s * kTimerHz + 0.5);
}

// ---- The script language ----

struct ParseCase {
  const char* script;
  // One inner list per key line of the script. An empty inner list is a line that presses nothing,
  // which is not the same as having no line.
  std::vector<std::vector<KeyEvent>> lines;
};

// The cases pin down the edges of the language: a last line needs no newline, a newline at the end
// adds no line, a carriage return is dropped, and a blank line is Enter alone. A doubled opening
// brace stands for one brace, so what follows it is plain text, while a closing brace by itself
// needs no doubling. Ctrl with a letter gives the letter's place in the alphabet, so Ctrl+Z is
// character 26.
TEST(KeyScript, LinesBecomeKeysEachFollowedByEnter) {
  const std::vector<ParseCase> cases = {
      {"b\n", {{ch('b'), kEnter}}},
      {"b", {{ch('b'), kEnter}}},
      {"\n", {{kEnter}}},
      {"ab\r\n", {{ch('a'), ch('b'), kEnter}}},
      {"x{NoEnter}\n", {{ch('x')}}},
      {"{NoEnter}", {{}}},
      {"{{NoEnter}",
       {{ch('{'), ch('N'), ch('o'), ch('E'), ch('n'), ch('t'), ch('e'), ch('r'), ch('}'), kEnter}}},
      {"{{}", {{ch('{'), ch('}'), kEnter}}},
      {"a}b", {{ch('a'), ch('}'), ch('b'), kEnter}}},
      {"# a comment\nY\n#another\nN\n", {{ch('Y'), kEnter}, {ch('N'), kEnter}}},
      {"\x82\xff", {{{Key::Character, 0x82}, {Key::Character, 0xff}, kEnter}}},
      {"{Enter}{Esc}{Backspace}{Tab}",
       {{kEnter, {Key::Esc}, {Key::Backspace}, {Key::Tab}, kEnter}}},
      {"{Left}{Right}{Up}{Down}{Home}{End}{Ins}{Del}{PgUp}{PgDn}{NoEnter}",
       {{{Key::Left},
         {Key::Right},
         {Key::Up},
         {Key::Down},
         {Key::Home},
         {Key::End},
         {Key::Ins},
         {Key::Del},
         {Key::PgUp},
         {Key::PgDn}}}},
      {"{F1}{F9}{F10}{F12}{NoEnter}",
       {{{Key::Function, 1}, {Key::Function, 9}, {Key::Function, 10}, {Key::Function, 12}}}},
      {"{Ctrl+A}{Ctrl+C}{Ctrl+Z}{NoEnter}",
       {{{Key::Character, 1}, {Key::Character, 3}, {Key::Character, 26}}}},
      {"{Ctrl+Left}{Ctrl+Right}{Ctrl+Home}{Ctrl+End}{NoEnter}",
       {{{Key::CtrlLeft}, {Key::CtrlRight}, {Key::CtrlHome}, {Key::CtrlEnd}}}},
      {"{Shift}{Ctrl}{Alt}{Break}{NoEnter}",
       {{{Key::Modifier}, {Key::Modifier}, {Key::Modifier}, {Key::Break}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const KeyScript script = parse_key_script(c.script);
    // This has to stop the test when it fails, since the loop below uses the same index for both
    // lists.
    ASSERT_EQ(script.size(), c.lines.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
      EXPECT_EQ(script[i].keys, c.lines[i]) << "line " << i;
      EXPECT_EQ(script[i].timing, ScriptLine::Timing::Untimed);
    }
  }
}

// A timing line holds for one key line and is then used up, which is why C is untimed again. The
// comment after @wait is passed over, but the blank line counts as a key line and takes the
// timing. Line numbers count all lines of the text, so the blank line is 5 and C is 6.
TEST(KeyScript, TimingLinesTimeTheNextKeyLine) {
  const KeyScript script = parse_key_script("@at 2.5\nB\n@wait 0.001\n# note\n\nC\n");
  ASSERT_EQ(script.size(), 3u);
  EXPECT_EQ(script[0].timing, ScriptLine::Timing::At);
  EXPECT_EQ(script[0].time, seconds(2.5));
  EXPECT_EQ(script[0].line_number, 2);
  EXPECT_EQ(script[1].timing, ScriptLine::Timing::AfterPrevious);
  EXPECT_EQ(script[1].time, 1193);  // 1.19318 cycles per millisecond, rounded
  EXPECT_EQ(script[1].keys, (std::vector<KeyEvent>{kEnter}));
  EXPECT_EQ(script[2].timing, ScriptLine::Timing::Untimed);
  EXPECT_EQ(script[2].line_number, 6);
}

// Key names are exact, so lower case is refused, as are F0, F13 and a leading zero. NoEnter must
// come last in its line. A timing line needs a space and one number that is not negative, and a
// key line must follow before the next timing line: of two in a row the second is named, and one
// with nothing to time is named itself.
TEST(KeyScript, ErrorsNameTheLine) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"ok\n{Foo}\n", 2},
      {"{enter}", 1},
      {"a{Ctrl+a}", 1},
      {"{F0}", 1},
      {"{F13}", 1},
      {"{F01}", 1},
      {"x\n\nabc{", 3},
      {"{}", 1},
      {"{NoEnter}x", 1},
      {"@at\nx", 1},
      {"@at x\nx", 1},
      {"@at -1\nx", 1},
      {"@at 1.2.3\nx", 1},
      {"@wait\nx", 1},
      {"@sleep 1\nx", 1},
      {"@at1\nx", 1},
      {"a\n@at 1\n@wait 2\nb", 3},
      {"a\n@at 1\n", 2},
      {"@at 1\n# only a comment", 1},
  };
  for (const auto& [text, line] : cases) {
    SCOPED_TRACE(text);
    try {
      parse_key_script(text);
      // Reached only when the parser accepted the text, as a ScriptError leaves the block before
      // this line.
      ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.line_number(), line) << error.what();
    }
  }
}

// ---- Virtual time and sound ticks ----

TEST(SimHost, WaitJumpsToTheDeadlineTickingEveryBoundaryCrossed) {
  SimHost host({});
  TickRecorder ticks(host);
  host.attach_sound(ticks);
  TestFrame f;
  // A speaker at rest needs no ticks: the wait jumps straight to its deadline.
  EXPECT_EQ(host.now(), 0);
  host.wait(f.frame(), 10'000);
  EXPECT_EQ(host.now(), 10'000);
  EXPECT_TRUE(ticks.ticks.empty());
  host.wait(f.frame(), 5'000);  // a deadline already past returns at once
  EXPECT_EQ(host.now(), 10'000);

  // A sounding speaker gets every boundary crossed, each one ending the wait.
  ticks.busy_ticks = 1'000;
  while (host.now() < 20'000) host.wait(f.frame(), 20'000);
  // Boundaries are the multiples of 2048 cycles, counted from time 0 and not from the start of the
  // wait. After 10,000 the first is 5 * 2048 = 10,240, and the last before 20,000 is 9 * 2048 =
  // 18,432.
  EXPECT_EQ(ticks.ticks, (std::vector<Cycles>{10'240, 12'288, 14'336, 16'384, 18'432}));
  host.wait(f.frame(), 20'480);  // arriving on a boundary ticks it
  EXPECT_EQ(host.now(), 20'480);
  EXPECT_EQ(ticks.ticks.back(), 20'480);
}

TEST(SimHost, WhileMusicPlaysWaitReturnsAtEachTick) {
  SimHost host({});
  TickRecorder ticks(host);
  host.attach_sound(ticks);
  TestFrame f;
  // Starts away from a boundary, so the first return at 2048 shows that ticks keep to the fixed
  // grid and do not come 2048 cycles after the wait began.
  host.wait(f.frame(), 100);
  ticks.busy_ticks = 3;
  std::vector<Cycles> returns;
  for (int i = 0; i < 3; ++i) {
    host.wait(f.frame(), kForever);
    returns.push_back(host.now());
  }
  // The third tick uses up the last busy tick, yet it still ends its own wait. The speaker is at
  // rest only from the next wait on.
  EXPECT_EQ(returns, (std::vector<Cycles>{2048, 4096, 6144}));
  // Silent again and no keys left: nothing can end a wait without limit.
  expect_ran_out(host, f.frame());
}

TEST(SimHost, LogsEachSoundEntryThePlayerStartsAtItsTick) {
  SimHost host({});
  SoundPlayer player;
  host.attach_sound(player);
  TestFrame f;
  // Goes 100 cycles past the third boundary, so the entries start within tick 3.
  host.wait(f.frame(), 3 * kSoundTickCycles + 100);
  ASSERT_TRUE(player.try_append({0, 19, true}));
  ASSERT_TRUE(player.try_append({7040, 262, true}));
  ASSERT_TRUE(player.try_append({0, 37, false}));
  player.start();
  while (!player.idle()) host.wait(f.frame(), kForever);
  // A log line is the tick at which the entry starts, followed by its first two numbers. The
  // second of these is its length in ticks, so the starts add up: 3 + 19 = 22, and 22 + 262 = 284.
  EXPECT_EQ(host.sound_log(), (std::vector<std::string>{"3 0 19", "22 7040 262", "284 0 37"}));
  // The last entry starts at 284 and lasts 37 ticks, so the player falls idle exactly on tick 321.
  EXPECT_EQ(host.now(), 321 * kSoundTickCycles);
}

TEST(SimHost, ALongSilentWaitKeepsTheTicksOnTheirBoundaries) {
  SimHost host({});
  SoundPlayer player;
  host.attach_sound(player);
  TestFrame f;
  // The LL makes the product 64 bits wide; a day is about 103 thousand million cycles, far more
  // than 32 bits hold.
  const Cycles day = 24LL * 3600 * kTimerHz;
  host.wait(f.frame(), day);
  EXPECT_EQ(host.now(), day);
  ASSERT_TRUE(player.try_append({440, 2, true}));
  player.start();
  host.wait(f.frame(), kForever);
  // The division drops the part of a tick already gone, so adding one gives the next boundary
  // after the silent day. The jump must not shift the grid, or the first tick would come at
  // another time.
  EXPECT_EQ(host.now(), (day / kSoundTickCycles + 1) * kSoundTickCycles);
  EXPECT_EQ(player.ticks_left(), 1);
  host.wait(f.frame(), kForever);
  EXPECT_TRUE(player.idle());
  // The entry is logged under the tick in which the player was started, one less than the tick
  // that ended the first wait.
  EXPECT_EQ(host.sound_log(),
            (std::vector<std::string>{std::to_string(day / kSoundTickCycles) + " 440 2"}));
}

TEST(SimHost, TimeOfDayIsTheStartClockPlusVirtualTimeWrappingAtMidnight) {
  // The first member is the clock at virtual time 0, here half a second before midnight. The
  // second, the command runner, is left empty.
  SimHost host({}, SimHostOptions{{23, 59, 59, 50}, {}});
  TestFrame f;
  const TimeOfDay start = host.time_of_day();
  EXPECT_EQ(start.hours, 23);
  EXPECT_EQ(start.hundredths, 50);
  host.wait(f.frame(), kTimerHz);  // one second later
  const TimeOfDay later = host.time_of_day();
  EXPECT_EQ(later.hours, 0);
  EXPECT_EQ(later.minutes, 0);
  EXPECT_EQ(later.seconds, 0);
  // 23:59:59.50 plus one second is 00:00:00.50, so the hundredths must come through the wrap
  // unchanged.
  EXPECT_EQ(later.hundredths, 50);
}

TEST(SimHost, TicksInBatchesEndAWaitOnlyAtTheEndOfItsBatch) {
  SimHostOptions options;
  options.ticks_per_batch = 6;
  SimHost host({}, options);
  TickRecorder ticks(host);
  host.attach_sound(ticks);
  TestFrame f;
  // Silent: a deadline inside the first batch ends with the batch.
  host.wait(f.frame(), 100);
  // The wait asked for cycle 100 but ends at 6 * 2048 = 12,288, the end of the first batch. A
  // program that waits in batches must therefore expect to return after its deadline.
  EXPECT_EQ(host.now(), 6 * kSoundTickCycles);
  EXPECT_TRUE(ticks.ticks.empty());
  // Sounding: the wait for the next tick runs the whole batch holding it.
  ticks.busy_ticks = 1'000;
  host.wait(f.frame(), kForever);
  // Starting on the end of a batch, the wait takes the next whole one, ticks 7 to 12. The first
  // sounding tick does not cut it short, as it would without batches.
  EXPECT_EQ(host.now(), 12 * kSoundTickCycles);
  ASSERT_EQ(ticks.ticks.size(), 6u);
  EXPECT_EQ(ticks.ticks.front(), 7 * kSoundTickCycles);
  // Time the program spends computing is not rounded.
  host.advance_to(12 * kSoundTickCycles + 2 * kSoundTickCycles + 5);
  // Computing time stops at the exact cycle asked for, in the middle of a batch. On the way it
  // passes ticks 13 and 14, which brings the count from 6 to 8.
  EXPECT_EQ(host.now(), 14 * kSoundTickCycles + 5);
  EXPECT_EQ(ticks.ticks.size(), 8u);
}

TEST(SimHost, TimeSpentComputingTicksTheSpeakerOnTheWay) {
  SimHost host({});
  TickRecorder ticks(host);
  host.attach_sound(ticks);
  host.advance_to(5000);  // at rest: no ticks needed
  EXPECT_EQ(host.now(), 5000);
  EXPECT_TRUE(ticks.ticks.empty());
  ticks.busy_ticks = 1'000;
  // A single call passes both boundaries: unlike a wait, advancing the time is not ended by a
  // tick. From 5000 the next ones are 3 * 2048 = 6144 and 4 * 2048 = 8192, and the call ends 7
  // cycles after the second.
  host.advance_to(4 * kSoundTickCycles + 7);
  EXPECT_EQ(host.now(), 4 * kSoundTickCycles + 7);
  EXPECT_EQ(ticks.ticks, (std::vector<Cycles>{3 * kSoundTickCycles, 4 * kSoundTickCycles}));
  host.advance_to(10);  // never backwards
  EXPECT_EQ(host.now(), 4 * kSoundTickCycles + 7);
}

TEST(SimHost, WithoutLogsNothingIsKeptButTheObserversAreTold) {
  SimHostOptions options;
  options.keep_shots = false;
  options.keep_logs = false;
  SimHost host(parse_key_script("a\n"), options);
  SoundPlayer player;
  host.attach_sound(player);
  int input_waits = 0;
  host.set_input_wait_observer([&](const InputWait&, const Frame&) { ++input_waits; });
  TestFrame f;
  host.input_wait_begins({InputWait::Kind::Prompt, 1, 1, "?"}, f.frame());
  // Keeping no records must not change the run: the script line is still typed at the input wait.
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{ch('a'), kEnter}));
  ASSERT_TRUE(player.try_append({440, 2, true}));
  player.start();
  while (!player.idle()) host.wait(f.frame(), kForever);
  EXPECT_EQ(input_waits, 1);
  EXPECT_TRUE(host.shots().empty());
  EXPECT_TRUE(host.transcript().empty());
  EXPECT_TRUE(host.sound_log().empty());
  host.detach_sound(player);
}

// The replay writes its logs out as they come: each line is handed over when it is made,
// before the script types or the note sounds, and none is kept.
TEST(SimHost, TheLogOutsGetEachLineAsItIsMadeAndNothingIsKept) {
  std::vector<std::string> transcript, sound_log;
  SimHostOptions options;
  options.keep_logs = false;
  // The text is copied into a string here, so the view handed over needs to last only for the
  // call.
  options.transcript_out = [&](std::string_view line) { transcript.emplace_back(line); };
  options.sound_log_out = [&](std::string_view line) { sound_log.emplace_back(line); };
  SimHost host(parse_key_script("a\nb\n"), options);
  SoundPlayer player;
  host.attach_sound(player);
  // Notes how many transcript lines had come out each time the observer ran. The expected 1 and 2
  // show that a wait's own line is out before its observer is called.
  std::vector<std::size_t> out_at_wait;
  host.set_input_wait_observer(
      [&](const InputWait&, const Frame&) { out_at_wait.push_back(transcript.size()); });
  TestFrame f;
  host.input_wait_begins({InputWait::Kind::Prompt, 3, 7, "Name?"}, f.frame());
  drain(host);
  ASSERT_TRUE(player.try_append({440, 2, true}));
  player.start();
  host.wait(f.frame(), kForever);
  // Taken after the first of the note's two ticks, while it is still sounding. A line written only
  // when the note ended would not be there yet.
  const std::size_t sound_out_at_first_tick = sound_log.size();
  while (!player.idle()) host.wait(f.frame(), kForever);
  host.input_wait_begins({InputWait::Kind::AnyKey, 0, 0, ""}, f.frame());
  // The two ticks of the note lie between the waits, so the second line begins with 2. A wait for
  // any key has no place or prompt, and its line says KEY instead.
  EXPECT_EQ(transcript, (std::vector<std::string>{"0 3 7 Name?", "2 KEY"}));
  EXPECT_EQ(out_at_wait, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(sound_log, (std::vector<std::string>{"0 440 2"}));
  EXPECT_EQ(sound_out_at_first_tick, 1u);
  EXPECT_TRUE(host.transcript().empty());
  EXPECT_TRUE(host.sound_log().empty());
  EXPECT_TRUE(host.printed().empty());
  host.detach_sound(player);
}

// ---- Hooks ----

TEST(SimHost, ObserversSeeEveryPictureBeforeTheHostActs) {
  SimHost host(parse_key_script("x\n"));
  TestFrame f;
  std::vector<std::string> seen;
  // The recorded time is still 0 with a deadline of 100, which shows that the observer runs before
  // the clock moves.
  host.set_wait_observer([&](const Frame& frame, Cycles deadline) {
    seen.push_back("wait " + std::to_string(deadline) + " at " + std::to_string(host.now()) +
                   " width " + std::to_string(frame.width));
  });
  host.set_busy_observer(
      [&](const Frame& frame) { seen.push_back("busy " + std::to_string(frame.pixels[3])); });
  host.set_input_wait_observer([&](const InputWait& wait, const Frame&) {
    // The shot and the transcript line are taken; the script line is not typed yet.
    seen.push_back("input " + std::string(wait.prompt) + " shots " +
                   std::to_string(host.shots().size()) + " transcript " +
                   std::to_string(host.transcript().size()) + " keys " +
                   std::to_string(host.script_lines_left()));
  });
  host.wait(f.frame(), 100);
  // Changed between the two calls, so the 7 in the busy line proves that the observer was given
  // the new picture and not the one from the wait.
  f.pixels[3] = 7;
  host.present_while_busy(f.frame());
  host.input_wait_begins({InputWait::Kind::Prompt, 1, 1, "Q"}, f.frame());
  EXPECT_EQ(seen, (std::vector<std::string>{"wait 100 at 0 width 4", "busy 7",
                                            "input Q shots 1 transcript 1 keys 1"}));
  // Showing a picture while busy and beginning an input wait take no virtual time; the clock
  // stands where the one real wait left it.
  EXPECT_EQ(host.now(), 100);
}

TEST(SimHost, KeysPressedByAnObserverComeFirstAndEndTheWait) {
  SimHost host(parse_key_script("s\n"));
  TestFrame f;
  // The observer runs before the script line is typed, so its key is queued ahead of the line's
  // own keys.
  host.set_input_wait_observer([&](const InputWait&, const Frame&) { host.press({ch('o')}); });
  host.input_wait_begins({InputWait::Kind::Prompt, 1, 1, "?"}, f.frame());
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{ch('o'), ch('s'), kEnter}));

  int waits = 0;
  host.set_wait_observer([&](const Frame&, Cycles) {
    if (++waits == 1) host.press({ch('w')});
  });
  // The script is used up by now, so without the key this wait would ask the program to end. The
  // host has to look at the queue after calling the observer, not just before.
  host.wait(f.frame(), kForever);
  EXPECT_FALSE(host.end_requested()) << "the key pressed in the wait ended it";
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{ch('w')}));
  expect_ran_out(host, f.frame());
  // One wait above and the two inside expect_ran_out; the observer presses its key in the first
  // alone.
  EXPECT_EQ(waits, 3);
}

// ---- Key delivery ----

TEST(SimHost, UntimedLineIsTypedWhenTheProgramWaitsForInput) {
  SimHost host(parse_key_script("Hi\n\n"));
  TestFrame f;
  host.wait(f.frame(), 5000);
  EXPECT_FALSE(host.take_key());  // nothing goes down before an input wait
  host.input_wait_begins({InputWait::Kind::Prompt, 11, 25, "Enter Selection"}, f.frame());
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{ch('H'), ch('i'), kEnter}));
  host.input_wait_begins({InputWait::Kind::AnyKey, 0, 0, {}}, f.frame());
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{kEnter}));
  // The first number is the tick at the time of the wait, 5000 / 2048 rounded down to 2. It is
  // counted from the clock, even with no sound attached.
  EXPECT_EQ(host.transcript(), (std::vector<std::string>{"2 11 25 Enter Selection", "2 KEY"}));
  ASSERT_EQ(host.shots().size(), 2u);
  EXPECT_EQ(host.shots()[0].width, 4);
  EXPECT_EQ(host.shots()[0].colours[1], (Rgb6{63, 0, 0}));
  expect_ran_out(host, f.frame());
}

TEST(SimHost, PendingKeysEndAWaitAtOnce) {
  SimHost host({});
  TestFrame f;
  host.press({ch('x')});
  host.wait(f.frame(), kForever);
  // The script is empty, so the waiting key is all that keeps this wait from asking for the end.
  // The wait leaves the key in the queue for take_key.
  EXPECT_EQ(host.now(), 0);
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{ch('x')}));
}

TEST(SimHost, AtLineGoesDownAtItsTimeDuringAnyWait) {
  SimHost host(parse_key_script("@at 1.5\nB{NoEnter}\n"));
  TickRecorder ticks(host);
  host.attach_sound(ticks);
  TestFrame f;
  // An input wait does not type a timed line.
  host.input_wait_begins({InputWait::Kind::Prompt, 1, 1, ""}, f.frame());
  EXPECT_FALSE(host.take_key());
  // A four-second pause is cut short at 1.5 s, with the key there.
  host.wait(f.frame(), 73 * kClockTickCycles);
  // The key comes at its exact cycle, not at the next tick boundary, so a timed key can end a wait
  // between two ticks.
  EXPECT_EQ(host.now(), seconds(1.5));
  EXPECT_TRUE(ticks.ticks.empty()) << "a speaker at rest is not ticked through a silent wait";
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{ch('B')}));
  // With an empty prompt the line keeps the space after the column.
  EXPECT_EQ(host.transcript(), (std::vector<std::string>{"0 1 1 "}));
}

TEST(SimHost, WaitLineCountsFromThePreviousDelivery) {
  // Covers the three timings in one script: A waits for an input wait, C for half a second after
  // A, and D has a time that is over long before C is delivered.
  SimHost host(parse_key_script("A\n@wait 0.5\nC\n@at 0.1\nD\n"));
  TestFrame f;
  host.wait(f.frame(), 10'000);
  host.input_wait_begins({InputWait::Kind::Prompt, 1, 1, "?"}, f.frame());
  EXPECT_EQ(drain(host).size(), 2u);
  host.wait(f.frame(), kForever);
  // The half second starts when A was typed, at cycle 10,000, and not at time 0 or when the
  // program took the keys.
  EXPECT_EQ(host.now(), 10'000 + seconds(0.5));
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{ch('C'), kEnter}));
  // A time already past goes down at the next wait, without advancing the clock.
  host.wait(f.frame(), kForever);
  EXPECT_EQ(host.now(), 10'000 + seconds(0.5));
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{ch('D'), kEnter}));
}

TEST(SimHost, WaitWithoutLimitTypesTheNextLineWhenNothingElseCanHappen) {
  // A line without Enter leaves the prompt waiting; the next line follows it.
  SimHost host(parse_key_script("ab{NoEnter}\ncd\n"));
  TestFrame f;
  host.input_wait_begins({InputWait::Kind::Prompt, 1, 1, "?"}, f.frame());
  EXPECT_EQ(drain(host).size(), 2u);
  host.wait(f.frame(), kForever);
  EXPECT_EQ(drain(host), (std::vector<KeyEvent>{ch('c'), ch('d'), kEnter}));
  // The second line came from a plain wait. The program began no new input wait, so nothing was
  // added to the transcript.
  EXPECT_EQ(host.transcript().size(), 1u);
  expect_ran_out(host, f.frame());
}

TEST(SimHost, RecordsBellsCommandsAndTheFinalPicture) {
  std::vector<std::string> seen;
  // The runner stands in for a real command interpreter: it notes the line it is given and returns
  // fixed output, which run_command passes back to its caller.
  SimHost host({}, SimHostOptions{{}, [&](std::string_view line) {
                                    seen.emplace_back(line);
                                    return CommandResult{CommandResult::Status::Ran, "out\n"};
                                  }});
  TestFrame f;
  host.bell();
  host.bell();
  EXPECT_EQ(host.run_command("echo off").output, "out\n");
  f.pixels[3] = 1;
  host.restore_startup_display(f.frame());
  EXPECT_EQ(host.bells(), 2);
  EXPECT_EQ(host.commands(), (std::vector<std::string>{"echo off"}));
  EXPECT_EQ(seen, host.commands());
  ASSERT_TRUE(host.final_shot());
  // Pixel 3 was set just before the display was restored, so finding it at column 3 of row 0 shows
  // that the final shot holds the picture given to that call.
  EXPECT_EQ(host.final_shot()->at(3, 0), 1);
}

}  // namespace
}  // namespace vornak
