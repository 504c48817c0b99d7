// Pitches and note lengths of music strings, in whole hertz, units and sound ticks.
#pragma once

#include <cstdint>

namespace vornak {

inline constexpr int kHighestOctave = 6;
inline constexpr int kLongestDuration = 65'535;  // units or ticks

// Pitch of note `semitone` (0 = C .. 11 = B) in octave 0..6, in whole hertz: the octave-6
// value halved once per octave below, halves rounded up.
std::uint32_t note_frequency(int octave, int semitone);

// Base length in units of a 1/length note at `tempo` quarter notes a minute.
int note_units(int tempo, int length);

// The length with `dots` dots: each dot adds half of what the one before it added.
// Grows at most to twice `units`, so the caller checks the result against the limit.
int dotted_units(int units, int dots);

// Units become ticks: one and a half ticks a unit, rounded down, at most 65,535.
std::uint16_t units_to_ticks(int units);

}  // namespace vornak
