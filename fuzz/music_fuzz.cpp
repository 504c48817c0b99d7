// Music strings: the parser against a model of the music language, the player fed the
// entries and ticked until it is idle, and play_music on a host of virtual time. The input
// is one music string per line; the settings carry over from line to line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "host/sim/sim_host.h"
#include "music_model.h"
#include "port/host.h"
#include "runtime/console.h"
#include "runtime/run_failure.h"
#include "runtime/sound/music_settings.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_player.h"

namespace {

using vornak::Articulation;
using vornak::Cycles;
using vornak::MusicSettings;
using vornak::SoundEntry;
using vornak::fuzz::ModelParser;
using vornak::fuzz::ModelResult;

// Beyond this many ticks a tune is not played through (it would only slow the fuzzer).
constexpr std::int64_t kTickBudget = 200'000;

bool same_settings(const MusicSettings& a, const MusicSettings& b) {
  return a.octave == b.octave && a.tempo == b.tempo && a.default_length == b.default_length &&
         a.articulation == b.articulation && a.background == b.background;
}

std::int64_t total_ticks(const std::vector<SoundEntry>& entries) {
  std::int64_t ticks = 0;
  for (const SoundEntry& e : entries) ticks += e.duration;
  return ticks;
}

// parse_music gives the model's entries, or fails where the model fails and with the
// failure of a bad music string; the settings end up the same either way.
std::vector<SoundEntry> check_parse(std::string_view music, MusicSettings& settings) {
  MusicSettings model_settings = settings;
  const ModelResult model = ModelParser(music, model_settings).run();
  std::vector<SoundEntry> entries;
  bool failed = false;
  try {
    entries = vornak::parse_music(music, settings);
  } catch (const vornak::RunFailure& failure) {
    FUZZ_CHECK(failure.code == vornak::ErrorCode::IllegalFunctionCall);
    FUZZ_CHECK(failure.site == vornak::Site::PlayMusic);
    failed = true;
  }
  FUZZ_CHECK(failed == model.failed);
  FUZZ_CHECK(same_settings(settings, model_settings));
  if (failed) return {};
  FUZZ_CHECK(entries == model.entries);
  for (const SoundEntry& e : entries) {
    FUZZ_CHECK(e.duration >= 1);
    FUZZ_CHECK(e.frequency == 0 || (e.frequency >= 65 && e.frequency <= 7902));
    FUZZ_CHECK(e.counts || e.frequency == 0);  // gaps are silent
  }
  return entries;
}

// --- The player on its own ----------------------------------------------------------------

class StartLog final : public vornak::SoundEntryListener {
 public:
  void entry_started(const SoundEntry& entry) override { started.push_back(entry); }
  std::vector<SoundEntry> started;
};

// Feeds the entries as play_music does (start and tick while the queue is full), then ticks
// until the player is idle. Every entry starts in order, sounds for exactly its duration,
// and the queue's counts agree with what is in it.
void check_player(const std::vector<SoundEntry>& entries) {
  vornak::SoundPlayer player;
  StartLog log;
  player.set_listener(&log);
  std::deque<SoundEntry> queued;  // what the player should hold, the sounding entry excluded
  std::optional<SoundEntry> sounding;
  int left = 0;  // ticks of the sounding entry still to come
  std::int64_t ticks = 0;

  auto check_state = [&] {
    const vornak::PlayerState state = player.state();
    FUZZ_CHECK(state.waiting == queued.size());
    FUZZ_CHECK(state.waiting <= vornak::SoundPlayer::kCapacity);
    FUZZ_CHECK(state.counting_waiting ==
               std::count_if(queued.begin(), queued.end(), [](auto& e) { return e.counts; }));
    FUZZ_CHECK(state.idle == !sounding.has_value());
    FUZZ_CHECK(state.ticks_left == left);
    FUZZ_CHECK(player.sounding_frequency() == (sounding ? sounding->frequency : 0u));
  };
  auto take_next = [&] {
    if (queued.empty()) {
      sounding.reset();
      left = 0;
      return;
    }
    sounding = queued.front();
    queued.pop_front();
    left = sounding->duration;
  };
  auto start = [&] {
    player.start();
    if (!sounding) take_next();
  };
  auto tick = [&] {
    const std::uint32_t heard = player.sound_tick();
    ++ticks;
    if (sounding && --left == 0) take_next();
    FUZZ_CHECK(heard == (sounding ? sounding->frequency : 0u));
    check_state();
  };

  for (const SoundEntry& e : entries) {
    while (!player.try_append(e)) {
      FUZZ_CHECK(queued.size() == vornak::SoundPlayer::kCapacity);
      start();
      tick();
    }
    queued.push_back(e);
    check_state();
  }
  start();
  check_state();
  while (sounding) tick();
  FUZZ_CHECK(ticks == total_ticks(entries));
  FUZZ_CHECK(log.started == entries);
  FUZZ_CHECK(player.idle());
  // An idle player stays silent.
  tick();
  player.set_listener(nullptr);
}

// --- play_music on virtual time -------------------------------------------------------------

struct EndlessWait : std::runtime_error {
  EndlessWait() : std::runtime_error("play_music waited for ever") {}
};

// The simulated host without script: time stands still while the program computes; a wait
// jumps to its deadline and ticks the speaker's sink at every tick boundary on the way.
class TickingSim {
 public:
  TickingSim() : sim({}, quiet()) {
    sim.set_wait_observer([this](const vornak::Frame&, Cycles deadline) {
      if (deadline == vornak::kForever || deadline <= sim.now()) throw EndlessWait{};
    });
  }
  TickingSim(const TickingSim&) = delete;
  TickingSim& operator=(const TickingSim&) = delete;

  std::int64_t ticks() { return sim.now() / vornak::kSoundTickCycles; }

  vornak::SimHost sim;

 private:
  static vornak::SimHostOptions quiet() {
    vornak::SimHostOptions options;
    options.keep_logs = false;
    return options;
  }
};

// Each line goes through play_music in turn, up to the first that fails. Every entry
// appended has started or still waits, in the order of the strings; a foreground call
// returns with at most one counting entry left waiting; at the end the player runs dry.
void check_play_music(const std::vector<std::string_view>& lines) {
  TickingSim host;
  vornak::Console console(host.sim);
  StartLog log;
  console.player.set_listener(&log);
  std::vector<SoundEntry> appended;
  auto check_started_in_order = [&] {
    FUZZ_CHECK(log.started.size() <= appended.size());
    FUZZ_CHECK(std::equal(log.started.begin(), log.started.end(), appended.begin()));
  };
  for (std::string_view line : lines) {
    MusicSettings settings = console.music;
    const ModelResult model = ModelParser(line, settings).run();
    appended.insert(appended.end(), model.entries.begin(), model.entries.end());
    try {
      vornak::play_music(console, line);
    } catch (const vornak::RunFailure& failure) {
      FUZZ_CHECK(model.failed);
      FUZZ_CHECK(failure.code == vornak::ErrorCode::IllegalFunctionCall);
      // What the string made before the failure may have gone in; the program's end then
      // silences it all.
      check_started_in_order();
      vornak::stop_music(console);
      FUZZ_CHECK(console.player.idle() && console.player.waiting() == 0);
      console.player.set_listener(nullptr);
      return;
    }
    FUZZ_CHECK(!model.failed);
    const vornak::PlayerState state = console.player.state();
    FUZZ_CHECK(log.started.size() + state.waiting == appended.size());
    check_started_in_order();
    if (!console.music.background) FUZZ_CHECK(state.counting_waiting <= 1);
  }
  const std::int64_t give_up = host.ticks() + total_ticks(appended) + 2;
  while (!console.player.idle() && host.ticks() < give_up)
    host.sim.advance_to(host.sim.now() + vornak::kSoundTickCycles);
  FUZZ_CHECK(console.player.idle());
  FUZZ_CHECK(log.started == appended);
  console.player.set_listener(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at <= input.size();) {
    const std::size_t end = std::min(input.find('\n', at), input.size());
    lines.push_back(input.substr(at, end - at));
    at = end + 1;
  }

  MusicSettings settings;
  std::int64_t ticks = 0;
  for (std::string_view line : lines) {
    const std::vector<SoundEntry> entries = check_parse(line, settings);
    ticks += total_ticks(entries);
    if (ticks <= kTickBudget) check_player(entries);
  }
  if (ticks <= kTickBudget) check_play_music(lines);
  return 0;
}
