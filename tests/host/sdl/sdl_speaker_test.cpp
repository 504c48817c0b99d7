// The real speaker on SDL's disk audio driver, which keeps every sample it is given: its
// level, the bell over it, its rest while the player is idle and how it comes back, and a
// device that goes away in the middle of a tune (pushed as SDL's event through the real
// host) and another that comes.
#include "host/sdl/sdl_speaker.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
constexpr int kRate = 48'000;  // what the speaker asks for; the disk driver takes it

// Ticks the player would count: one note of `ticks` ticks at `frequency`, then idle.
class Tune final : public SoundTickSink {
 public:
  explicit Tune(std::uint32_t frequency = 440) : frequency_(frequency) {}

  void play(int ticks) { pending_.store(ticks); }
  bool done() const { return !active(); }
  int ticks() const { return ticks_.load(); }
  int note_ticks() const { return note_ticks_.load(); }  // ticks the note has sounded

  std::uint32_t sound_tick() override {
    ticks_.fetch_add(1);
    if (const int p = pending_.exchange(0); p > 0) left_.store(p);
    int left = left_.load();
    std::uint32_t now = 0;
    if (left > 0) {
      left_.store(left - 1);
      note_ticks_.fetch_add(1);
      now = frequency_;
    }
    sounding_.store(now);
    return now;
  }
  std::uint32_t sounding_frequency() const override { return sounding_.load(); }
  bool active() const override {
    return pending_.load() > 0 || left_.load() > 0 || sounding_.load() != 0;
  }
  void set_listener(SoundEntryListener*) override {}

 private:
  std::uint32_t frequency_;
  std::atomic<int> pending_{0}, left_{0}, ticks_{0}, note_ticks_{0};
  std::atomic<std::uint32_t> sounding_{0};
};

// The stream sample at which tick k takes effect.
std::int64_t tick_sample(std::int64_t k) {
  const std::int64_t num = k * kSoundTickCycles * kRate;
  return (num + kTimerHz - 1) / kTimerHz;
}
double samples_per_tick() {
  return static_cast<double>(kSoundTickCycles) * kRate / kTimerHz;
}

// SDL starts a device paused and, on a busy machine, may write a buffer or two of its own
// silence before the speaker unpauses it; the speaker's clock rightly counts none of them.
// The stream's own samples start after that lead: a whole number of device buffers.
constexpr std::int64_t kDeviceBuffer = 512;
constexpr int kMostLeadBuffers = 8;

// The lead of SDL's silence, given the stream sample at which tick k is expected and the one
// at which it was heard; -1 when the two differ by anything but whole device buffers.
std::int64_t lead_before(std::int64_t expected, std::int64_t heard) {
  const std::int64_t lead = heard - expected;
  if (lead < 0 || lead % kDeviceBuffer != 0 || lead > kMostLeadBuffers * kDeviceBuffer) return -1;
  return lead;
}

// Whether `sample`, less SDL's lead, is where a tick takes effect.
bool on_a_tick(std::int64_t sample, std::int64_t lead) {
  const std::int64_t own = sample - lead;
  const std::int64_t k = std::llround(static_cast<double>(own) / samples_per_tick());
  return own == tick_sample(k);
}

std::vector<std::int16_t> samples(const std::filesystem::path& raw) {
  const std::string bytes = test::read_file(raw);
  std::vector<std::int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

struct Sound {
  std::int64_t begin = 0, end = 0;  // samples
  int peak = 0;
};
// Runs of sound, split by at least 16 samples at zero (a square wave never rests that long).
std::vector<Sound> sounds(const std::vector<std::int16_t>& s) {
  std::vector<Sound> out;
  std::int64_t zeros = 16;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(s.size()); ++i) {
    if (s[i] == 0) {
      ++zeros;
      continue;
    }
    if (zeros >= 16) out.push_back({i, i + 1, 0});
    zeros = 0;
    out.back().end = i + 1;
    out.back().peak = std::max(out.back().peak, std::abs(static_cast<int>(s[i])));
  }
  return out;
}

template <class Done>
bool wait_until(Done done, milliseconds most = milliseconds(8000)) {
  const auto until = Clock::now() + most;
  while (!done()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(milliseconds(2));
  }
  return true;
}

class DiskSpeaker : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
  test::ScopedEnv file{"SDL_DISKAUDIOFILE", (dir / "audio.raw").string().c_str()};
};

TEST_F(DiskSpeaker, PlaysAtTheVolumeItIsGivenWithTheSameTiming) {
  struct Case {
    int volume;
    bool mute;
    int peak;
  } cases[] = {{100, false, 8000}, {50, false, 4000}, {0, false, 0}, {100, true, 0}};
  for (const Case& c : cases) {
    Tune tune;
    tune.play(100);
    SdlSpeaker speaker(c.volume, c.mute);
    speaker.start(tune, {});
    ASSERT_TRUE(speaker.audible());
    ASSERT_TRUE(wait_until([&] { return tune.done(); }));
    speaker.stop();
    // The note took its 100 ticks whatever the level: 101 ticks in all, the last one ending it.
    EXPECT_GE(tune.ticks(), 101) << c.volume;
    const std::vector<Sound> heard = sounds(samples(dir / "audio.raw"));
    if (c.peak == 0) {
      EXPECT_TRUE(heard.empty()) << c.volume << (c.mute ? " muted" : "");
      continue;
    }
    ASSERT_EQ(heard.size(), 1u) << c.volume;
    EXPECT_EQ(heard[0].peak, c.peak) << c.volume;
    EXPECT_GE(lead_before(tick_sample(1), heard[0].begin), 0) << heard[0].begin;
    EXPECT_NEAR(static_cast<double>(heard[0].end - heard[0].begin), 100 * samples_per_tick(), 2);
  }
}

TEST_F(DiskSpeaker, TheBellSoundsOverThePlayerWithoutTouchingItsTiming) {
  Tune tune;
  SdlSpeaker speaker;
  speaker.start(tune, {});
  // Alone while the player is idle: a short tone at the speaker's level.
  speaker.bell();
  std::this_thread::sleep_for(milliseconds(300));
  // Over a note: the note still lasts its ticks.
  tune.play(200);
  ASSERT_TRUE(wait_until([&] { return tune.note_ticks() > 20; }));
  speaker.bell();
  ASSERT_TRUE(wait_until([&] { return tune.done(); }));
  speaker.stop();

  const std::vector<std::int16_t> s = samples(dir / "audio.raw");
  const std::vector<Sound> heard = sounds(s);
  ASSERT_GE(heard.size(), 2u);
  const Sound& bell = heard[0];
  EXPECT_EQ(bell.peak, 8000);
  EXPECT_NEAR(static_cast<double>(bell.end - bell.begin), kRate * 0.15, 2);
  // The note, with the bell over its start (where the two cancel, it rests at zero for a
  // moment): from its first sample to the last sound, its 200 ticks.
  const std::int64_t begin = heard[1].begin, end = heard.back().end;
  EXPECT_NEAR(static_cast<double>(end - begin), 200 * samples_per_tick(), 2);
  bool on_tick = false;
  for (int m = 0; m <= kMostLeadBuffers && !on_tick; ++m)
    on_tick = on_a_tick(begin, m * kDeviceBuffer);
  EXPECT_TRUE(on_tick) << "the note is off its tick: " << begin;
  int peak = 0;
  for (std::int64_t i = begin; i < end; ++i)
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  EXPECT_EQ(peak, 16000);  // the two mixed, neither cut
}

TEST_F(DiskSpeaker, RestsWhileIdleAndComesBackOnATickWithNothingLost) {
  Tune tune;
  // The note is there before the device starts, so it begins on tick 1 however late this
  // thread runs again (a busy machine once gave the audio thread six silent ticks first).
  tune.play(60);
  SdlSpeaker speaker;
  speaker.start(tune, {});
  ASSERT_TRUE(wait_until([&] { return tune.done(); }));
  // Idle: after a while the device rests, and then writes nothing at all.
  std::optional<milliseconds> again;
  while ((again = speaker.rest_when_idle())) std::this_thread::sleep_for(*again);
  EXPECT_EQ(SDL_GetAudioDeviceStatus(speaker.device()), SDL_AUDIO_PAUSED);
  // A buffer the audio thread had filled before the rest may still reach the file.
  std::this_thread::sleep_for(milliseconds(150));
  const auto size = std::filesystem::file_size(dir / "audio.raw");
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(std::filesystem::file_size(dir / "audio.raw"), size);
  // Music again: the device wakes and the note starts on a tick of the same stream.
  tune.play(60);
  speaker.nudge();
  ASSERT_TRUE(wait_until([&] { return tune.done(); }));
  speaker.stop();

  const std::vector<Sound> heard = sounds(samples(dir / "audio.raw"));
  ASSERT_EQ(heard.size(), 2u);
  const std::int64_t lead = lead_before(tick_sample(1), heard[0].begin);
  ASSERT_GE(lead, 0) << heard[0].begin;
  EXPECT_TRUE(on_a_tick(heard[1].begin, lead)) << "the second note is off its tick";
  EXPECT_NEAR(static_cast<double>(heard[1].end - heard[1].begin), 60 * samples_per_tick(), 2);
  // What the rest left out: the stream holds less than the idle time.
  const double idle_samples = static_cast<double>(heard[1].begin - heard[0].end);
  EXPECT_LT(idle_samples, kRate * 2.3);
}

TEST_F(DiskSpeaker, NoDeviceMeansSilenceWithTheSameTicks) {
  const test::ScopedEnv none("SDL_AUDIODRIVER", "nonexistent");
  Tune tune;
  tune.play(100);
  SdlSpeaker speaker;
  testing::internal::CaptureStderr();
  speaker.start(tune, {});
  speaker.bell();  // no device: nothing, and nothing written anywhere
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_FALSE(speaker.audible());
  const auto from = Clock::now();
  ASSERT_TRUE(wait_until([&] { return tune.done(); }));
  // 100 ticks are 0.17 s, silent or not.
  EXPECT_GT(std::chrono::duration<double>(Clock::now() - from).count(), 0.15);
  speaker.stop();
}

// A screen the host can show while it waits.
struct Picture {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 480, 1);
  Frame frame() const {
    Frame f;
    f.mode = 12;
    f.width = 640;
    f.height = 480;
    f.pixels = pixels;
    f.colours[1] = {63, 63, 63};
    f.version = 1;
    return f;
  }
};

// The device the host's speaker opened: the one that plays.
SDL_AudioDeviceID playing_device() {
  for (SDL_AudioDeviceID id = 1; id < 32; ++id) {
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
  }
  return 0;
}

void push_device_event(std::uint32_t type, std::uint32_t which) {
  SDL_Event e{};
  e.type = type;
  e.adevice.which = which;
  e.adevice.iscapture = 0;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(DiskSpeaker, ADeviceGoingAwayHandsTheTuneToTheTimerAndANewOneTakesItBack) {
  const test::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  Tune tune;
  SdlHost host;
  host.attach_sound(tune);
  const Picture picture;
  const Frame frame = picture.frame();
  host.wait(frame, host.now() + kTimerHz / 100);  // the first picture starts the speaker
  const SDL_AudioDeviceID first = playing_device();
  ASSERT_NE(first, 0u);

  // 1200 ticks: about two seconds of one note.
  tune.play(1200);
  const auto from = Clock::now();
  const auto wait_for = [&](auto done) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < until) host.wait(frame, host.now() + kTimerHz / 200);
    return done();
  };
  ASSERT_TRUE(wait_for([&] { return tune.ticks() >= 300; }));
  testing::internal::CaptureStderr();
  push_device_event(SDL_AUDIODEVICEREMOVED, first);
  host.wait(frame, host.now() + 1);
  const int removed_at = tune.ticks();
  ASSERT_TRUE(wait_for([&] { return tune.ticks() >= 600; })) << "the ticks stopped";
  EXPECT_EQ(playing_device(), 0u);  // the timer ticks now
  const auto first_size = std::filesystem::file_size(dir / "audio.raw");

  // Another device comes: the speaker takes it, and the rest of the note plays there.
  const test::ScopedEnv second("SDL_DISKAUDIOFILE", (dir / "second.raw").string().c_str());
  const int added_at = tune.ticks();
  push_device_event(SDL_AUDIODEVICEADDED, 0);
  ASSERT_TRUE(wait_for([&] { return tune.done(); }));
  const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
  const std::string said = testing::internal::GetCapturedStderr();
  host.detach_sound(tune);

  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  // On time, whoever ticked: 1200 ticks are 2.06 s.
  EXPECT_GT(seconds, 1.7);
  EXPECT_LT(seconds, 3.0);
  // The first recording stopped with the device, the second holds the note's end.
  EXPECT_EQ(std::filesystem::file_size(dir / "audio.raw"), first_size);
  const std::vector<Sound> before = sounds(samples(dir / "audio.raw"));
  const std::vector<Sound> after = sounds(samples(dir / "second.raw"));
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].peak, 8000);
  // No tick lost or added on the way: what the devices played and what the timer ticked
  // between them make the whole note.
  const double heard_ticks =
      static_cast<double>((before[0].end - before[0].begin) + (after[0].end - after[0].begin)) /
      samples_per_tick();
  EXPECT_NEAR(heard_ticks + (added_at - removed_at), 1200, 10);
}

}  // namespace
}  // namespace vornak
