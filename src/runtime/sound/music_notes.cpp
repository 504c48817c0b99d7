/*
 * Integer arithmetic for pitch and length: one octave of frequencies is stored and shifted down,
 * and lengths are counted in units before they become ticks.
 */
#include "runtime/sound/music_notes.h"

#include <algorithm>
#include <array>

namespace vornak {

namespace {
// Equal temperament on A = 440 Hz, octave 6, rounded to whole hertz.
constexpr std::array<std::uint32_t, 12> kOctaveSix = {4186, 4435, 4699, 4978, 5274, 5588,
                                                      5920, 6272, 6645, 7040, 7459, 7902};
// 96,000 units make one whole note a minute.
constexpr int kUnitsPerMinute = 96'000;
}  // namespace

std::uint32_t note_frequency(int octave, int semitone) {
  const std::uint32_t top = kOctaveSix.at(static_cast<std::size_t>(semitone));
  const int shift = kHighestOctave - octave;
  if (shift <= 0) return top;
  // Adding half the divisor first rounds to nearest: 4435 one octave down is (4435 + 1) >> 1 =
  // 2218.
  return (top + (1u << (shift - 1))) >> shift;
}

int note_units(int tempo, int length) {
  // Neither argument may be 0. Tempo 120 and length 4 give 96,000 / 480 = 200.
  return kUnitsPerMinute / (tempo * length);
}

int dotted_units(int units, int dots) {
  int total = units;
  int added = units;
  for (int i = 0; i < dots && added > 0; ++i) {
    added /= 2;
    total += added;
  }
  return total;
}

std::uint16_t units_to_ticks(int units) {
  return static_cast<std::uint16_t>(std::min(units + units / 2, kLongestDuration));
}

}  // namespace vornak
