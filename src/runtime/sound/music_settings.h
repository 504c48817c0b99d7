// The music settings of the whole run, changed only by commands in music strings.
#pragma once

namespace vornak {

enum class Articulation : unsigned char { Normal, Legato, Staccato };

struct MusicSettings {
  int octave = 4;
  int tempo = 120;
  int default_length = 4;
  Articulation articulation = Articulation::Normal;
  bool background = false;  // MB: play_music returns once everything is queued
};

}  // namespace vornak
