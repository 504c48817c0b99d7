/*
 * Turns clock cycles into sound ticks for the attached player. Each catch_up runs the ticks due
 * since the last one, and sounding_ holds the frequency last sent, so only changes reach the page.
 * Detaching silences the page before the player is dropped.
 */
#include "host/web/web_speaker.h"

#include "host/web/web_page.h"

namespace vornak {

void WebSpeaker::attach(SoundTickSink& sink) {
  sink_ = &sink;
}

void WebSpeaker::detach() {
  stop();
  sink_ = nullptr;
}

bool WebSpeaker::catch_up(Cycles now) {
  const std::int64_t due = now / kSoundTickCycles;
  bool reached_player = false;
  while (ticks_ < due) {
    if (sink_ == nullptr || !sink_->active()) {
      // An idle player ignores ticks, and only the program can start it again.
      ticks_ = due;
      // With ticks_ at 10 and due at 13, the skipped ticks send nothing; a changed frequency is
      // stamped 13.
      const std::uint32_t frequency = sink_ != nullptr ? sink_->sounding_frequency() : 0;
      if (frequency != sounding_) sound(ticks_, frequency);
      break;
    }
    // Counted before the player runs, so tick() already names this tick inside sound_tick().
    ++ticks_;
    const std::uint32_t frequency = sink_->sound_tick();
    if (frequency != sounding_) sound(ticks_, frequency);
    reached_player = true;
  }
  return reached_player;
}

void WebSpeaker::stop() {
  sounding_ = 0;
  web_page::sound_off();
}

void WebSpeaker::sound(std::int64_t tick, std::uint32_t frequency) {
  sounding_ = frequency;
  web_page::sound_from_tick(tick, frequency);
}

}  // namespace vornak
