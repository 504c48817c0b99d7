// No speech on Windows yet: the voice says once that it cannot speak, then stays silent.
#include <cstdio>

#include "host/speech/speechd_voice.h"

namespace vornak {

struct SpeechdVoice::Queue {};

SpeechdVoice::SpeechdVoice() {
  std::fprintf(stderr, "vornak: there is no speech on Windows; --speak says nothing\n");
}

SpeechdVoice::~SpeechdVoice() = default;

void SpeechdVoice::say(std::string) {}

SpeechdVoice::State SpeechdVoice::state() const {
  return State::Silent;
}

}  // namespace vornak
