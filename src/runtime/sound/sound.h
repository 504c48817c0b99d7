// Music strings: play_music parses and queues a tune; stop_music silences it.
// Not supported: the X command and numbers taken from variables (the string fails).
#pragma once

#include <string_view>
#include <vector>

#include "runtime/console.h"

namespace vornak {

// Parses a music string into sound entries, updating `settings` as its commands say.
// Raises RunFailure(IllegalFunctionCall) on a bad string. `settings` is changed only as far
// as the string was read before the failure.
std::vector<SoundEntry> parse_music(std::string_view music, MusicSettings& settings);

// Queues the tune and returns when the player has reached the point where the program
// goes on (see return_rule_holds), or once all is queued in background mode.
void play_music(Console& console, std::string_view music);

// Empties the sound queue and silences the speaker at once; the settings stay.
void stop_music(Console& console);

}  // namespace vornak
