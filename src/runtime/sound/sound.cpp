#include "runtime/sound/sound.h"

#include "runtime/sound/music_parser.h"

namespace vornak {

namespace {

// Blocks until the next sound tick boundary (or an earlier event); keys typed meanwhile go
// to the keyboard buffer, where the next prompt finds them.
void wait_for_tick(Console& console) {
  const Cycles now = console.host.now();
  console.wait((now / kSoundTickCycles + 1) * kSoundTickCycles);
  console.collect_keys();
}

}  // namespace

std::vector<SoundEntry> parse_music(std::string_view music, MusicSettings& settings) {
  std::vector<SoundEntry> entries;
  MusicParser parser(music, settings);
  while (const std::optional<SoundEntry> entry = parser.next()) entries.push_back(*entry);
  return entries;
}

void play_music(Console& console, std::string_view music) {
  SoundPlayer& player = console.player;
  MusicParser parser(music, console.music);
  // Entries go in as they are read; a full queue starts the player and waits for room.
  while (const std::optional<SoundEntry> entry = parser.next()) {
    while (!player.try_append(*entry)) {
      player.start();
      wait_for_tick(console);
    }
  }
  if (console.music.background) {
    player.start();
    return;
  }
  // The rule looks at the player as the finished string finds it, before it starts: a
  // lone pause queued while nothing sounds lets the program go on at once. Later the
  // player keeps watch tick by tick, however many ticks pass before this thread looks.
  bool may_return = player.watch_for_return();
  player.start();
  while (!may_return) {
    wait_for_tick(console);
    may_return = player.return_reached();
  }
}

void stop_music(Console& console) {
  console.player.stop();
}

}  // namespace vornak
