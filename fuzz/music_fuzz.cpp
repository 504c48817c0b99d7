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
#include "host/host.h"
#include "presentation/console.h"
#include "presentation/music_settings.h"
#include "presentation/run_failure.h"
#include "presentation/sound.h"
#include "presentation/sound_player.h"

namespace {

using vornak::Articulation;
using vornak::Cycles;
using vornak::MusicSettings;
using vornak::SoundEntry;

// Beyond this many ticks a tune is not played through (it would only slow the fuzzer).
constexpr std::int64_t kTickBudget = 200'000;

// --- The model of the music language -------------------------------------------------

struct ModelResult {
  std::vector<SoundEntry> entries;
  bool failed = false;
};

class ModelParser {
 public:
  ModelParser(std::string_view music, MusicSettings& settings) : s_(music), settings_(settings) {}

  ModelResult run() {
    ModelResult result;
    try {
      while (peek() != kEnd) command();
    } catch (const Failed&) {
      result.failed = true;
    }
    result.entries = std::move(entries_);
    return result;
  }

 private:
  struct Failed {};
  static constexpr int kEnd = -1;

  // The next character that is no blank or tab, in capitals; kEnd at the end.
  int peek() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
    if (at_ == s_.size()) return kEnd;
    const unsigned char c = static_cast<unsigned char>(s_[at_]);
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }
  int take() {
    const int c = peek();
    if (c != kEnd) ++at_;
    return c;
  }
  std::optional<long> number() {
    if (peek() < '0' || peek() > '9') return std::nullopt;
    long n = 0;
    while (peek() >= '0' && peek() <= '9') n = std::min(n * 10 + (take() - '0'), 100'000'000L);
    return n;
  }
  long number_in(long low, long high) {
    const std::optional<long> n = number();
    if (!n || *n < low || *n > high) throw Failed{};
    return *n;
  }
  long dotted(long units) {
    long total = units, added = units;
    while (peek() == '.') {
      take();
      added /= 2;
      total += added;
    }
    if (total > 65'535) throw Failed{};
    return total;
  }
  long units(long length) { return 96'000 / (settings_.tempo * length); }
  static std::uint16_t ticks(long units) {
    return static_cast<std::uint16_t>(std::min(units + units / 2, 65'535L));
  }
  static std::uint32_t pitch(int octave, int semitone) {
    static constexpr std::uint32_t kTop[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                               5920, 6272, 6645, 7040, 7459, 7902};
    const std::uint32_t divisor = 1u << (6 - octave);
    return (2 * kTop[semitone] + divisor) / (2 * divisor);  // halves rounded up
  }

  void tone(std::uint32_t frequency, long u) {
    long sounding = u, gap = 0;
    if (settings_.articulation == Articulation::Normal) {
      sounding = std::max(7 * u / 8, 1L);
      gap = u / 8;
    } else if (settings_.articulation == Articulation::Staccato) {
      sounding = std::max(3 * u / 4, 1L);
      gap = u / 4;
    }
    entries_.push_back({frequency, ticks(sounding), true});
    if (gap > 0) entries_.push_back({0, ticks(gap), false});
  }
  void pause(long u) { entries_.push_back({0, ticks(u), true}); }

  void command() {
    const int c = take();
    switch (c) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};
        int semitone = kSemitone[c - 'A'];
        if (peek() == '#' || peek() == '+') {
          if (c == 'B' || c == 'E') throw Failed{};
          take();
          ++semitone;
        } else if (peek() == '-') {
          if (c == 'C' || c == 'F') throw Failed{};
          take();
          --semitone;
        }
        long length = settings_.default_length;
        if (const std::optional<long> n = number()) {
          if (*n > 64) throw Failed{};
          if (*n > 0) length = *n;
        }
        tone(pitch(settings_.octave, semitone), dotted(units(length)));
        return;
      }
      case 'N': {
        const long n = number_in(0, 84);
        const long u = dotted(units(settings_.default_length));
        if (n == 0) {
          pause(u);
        } else {
          tone(pitch(static_cast<int>((n - 1) / 12), static_cast<int>((n - 1) % 12)), u);
        }
        return;
      }
      case 'P': {
        const long n = number_in(0, 64);
        if (n == 0) {
          while (peek() == '.') take();
          return;
        }
        pause(dotted(units(n)));
        return;
      }
      case 'O':
        settings_.octave = static_cast<int>(number_in(0, 6));
        return;
      case '<':
        settings_.octave = std::max(settings_.octave - 1, 0);
        return;
      case '>':
        settings_.octave = std::min(settings_.octave + 1, 6);
        return;
      case 'L':
        settings_.default_length = static_cast<int>(number_in(1, 64));
        return;
      case 'T':
        settings_.tempo = static_cast<int>(number_in(32, 255));
        return;
      case 'M':
        switch (take()) {
          case 'N':
            settings_.articulation = Articulation::Normal;
            return;
          case 'L':
            settings_.articulation = Articulation::Legato;
            return;
          case 'S':
            settings_.articulation = Articulation::Staccato;
            return;
          case 'F':
            settings_.background = false;
            return;
          case 'B':
            settings_.background = true;
            return;
          default:
            throw Failed{};
        }
      default:
        throw Failed{};
    }
  }

  std::string_view s_;
  std::size_t at_ = 0;
  MusicSettings& settings_;
  std::vector<SoundEntry> entries_;
};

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

// Time stands still while the program computes; a wait jumps to its deadline and ticks the
// speaker's sink at every tick boundary on the way.
class TickingHost final : public vornak::Host {
 public:
  Cycles now() override { return now_; }
  vornak::TimeOfDay time_of_day() override { return {}; }
  void wait(const vornak::Frame&, Cycles deadline) override {
    if (deadline == vornak::kForever || deadline <= now_) throw EndlessWait{};
    advance_to(deadline);
  }
  void present_while_busy(const vornak::Frame&) override {}
  std::optional<vornak::KeyEvent> take_key() override { return std::nullopt; }
  void input_wait_begins(const vornak::InputWait&, const vornak::Frame&) override {}
  void bell() override {}
  void attach_sound(vornak::SoundTickSink& sink) override { sink_ = &sink; }
  void detach_sound(vornak::SoundTickSink&) override { sink_ = nullptr; }
  vornak::CommandResult run_command(std::string_view) override { return {}; }
  void restore_startup_display(const vornak::Frame&) override {}

  void advance_to(Cycles when) {
    while (next_tick_ <= when) {
      now_ = next_tick_;
      next_tick_ += vornak::kSoundTickCycles;
      if (sink_ != nullptr) sink_->sound_tick();
    }
    now_ = std::max(now_, when);
  }
  std::int64_t ticks() const { return now_ / vornak::kSoundTickCycles; }

 private:
  Cycles now_ = 0;
  Cycles next_tick_ = vornak::kSoundTickCycles;
  vornak::SoundTickSink* sink_ = nullptr;
};

// Each line goes through play_music in turn, up to the first that fails. Every entry
// appended has started or still waits, in the order of the strings; a foreground call
// returns with at most one counting entry left waiting; at the end the player runs dry.
void check_play_music(const std::vector<std::string_view>& lines) {
  TickingHost host;
  vornak::Console console(host);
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
    host.advance_to(host.now() + vornak::kSoundTickCycles);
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
