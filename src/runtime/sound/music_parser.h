// Reads a music string command by command and hands out its sound entries one at a time,
// so a tune of any length is queued without building a list first.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "runtime/sound/music_settings.h"
#include "runtime/sound/sound_player.h"

namespace vornak {

class MusicParser {
 public:
  // `settings` is changed as the string's commands are read, and outlives the parser.
  MusicParser(std::string_view music, MusicSettings& settings);

  // The next entry of the string, or nothing at its end. Raises
  // RunFailure(IllegalFunctionCall, PlayMusic) on a bad command.
  std::optional<SoundEntry> next();

 private:
  // Reads commands until one yields entries or the string ends.
  void read_command();
  void read_note(int semitone);
  void read_note_number();
  void read_pause();
  void read_mode();

  // The next character that is not a blank or a tab, in capitals; 0 at the end.
  char peek();
  char take();
  // Decimal digits (blanks between them allowed), or nothing when no digit follows.
  std::optional<int> read_number();
  // A number that must be there and lie in [low, high].
  int read_number_in(int low, int high);
  int read_dots();

  void queue_tone(std::uint32_t frequency, int units);
  void queue_pause(int units);

  std::string_view music_;
  std::size_t position_ = 0;
  MusicSettings& settings_;
  // A note makes at most a tone and its gap.
  std::array<SoundEntry, 2> pending_{};
  std::size_t pending_count_ = 0, pending_taken_ = 0;
};

}  // namespace vornak
