// A model of the music language for the music fuzzer: the sound entries a string makes,
// and whether it fails, from the rules of the commands alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/sound/music_settings.h"
#include "runtime/sound/sound_player.h"

namespace vornak::fuzz {

// Turns a music string into sound entries by reading it once from left to right.
// ModelParser::run() takes one command after another until the text ends; a command either changes
// the caller's MusicSettings or appends entries through tone() and pause(), using the settings as
// earlier commands left them. Characters are read through peek() and take(), so blanks and letter
// case do not matter, not even inside a number. A broken rule throws Failed, which run() turns
// into the failed flag.
struct ModelResult {
  std::vector<SoundEntry> entries;
  bool failed = false;
};

// Good for one run(): the entries are moved out and the position is not reset. The text and the
// settings must outlive the parser, and changes to the settings remain even when the string fails.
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
    // The cap prevents overflow while still consuming every digit: n stays at or below
    // 100,000,000, so n * 10 + 9 fits even a 32-bit long.
    long n = 0;
    while (peek() >= '0' && peek() <= '9') n = std::min(n * 10 + (take() - '0'), 100'000'000L);
    return n;
  }
  long number_in(long low, long high) {
    const std::optional<long> n = number();
    if (!n || *n < low || *n > high) throw Failed{};
    return *n;
  }
  // Each dot adds half of what the one before added, rounded down: 25 units with two dots are 25 +
  // 12 + 6 = 43.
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
  // kTop holds octave 6, and each octave down halves it: C in octave 2 is 4186 / 16 = 261.625,
  // computed as (8372 + 16) / 32 = 262. An octave above 6 would make the shift count negative.
  static std::uint32_t pitch(int octave, int semitone) {
    static constexpr std::uint32_t kTop[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                               5920, 6272, 6645, 7040, 7459, 7902};
    const std::uint32_t divisor = 1u << (6 - octave);
    return (2 * kTop[semitone] + divisor) / (2 * divisor);  // halves rounded up
  }

  // In Normal, 200 units sound for 175 and rest for 25; ticks() then rounds each part down by
  // itself, giving 262 and 37. Below 8 units the Normal gap is zero and adds no entry.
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
          // Failing here also keeps semitone within kTop: B sharp would be 12, and C flat below
          // would be -1.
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
          // N46 gives octave 45 / 12 = 3 and semitone 45 % 12 = 9, an A.
          tone(pitch(static_cast<int>((n - 1) / 12), static_cast<int>((n - 1) % 12)), u);
        }
        return;
      }
      case 'P': {
        const long n = number_in(0, 64);
        // P0 makes no entry and must not reach units(), which would divide by zero. Its dots are
        // still taken, since a dot left over would fail as a command.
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

}  // namespace vornak::fuzz
