// The lines of a session's logs that the tests set side by side: the transcript (the
// replay's --transcript, the window's VORNAK_TRACE, the page's window.vornakTrace) and the
// sound log (the replay's --sound-log, the page's sound entries). Every host makes them
// here, so that they cannot drift apart. The text is the program's own, code page 437, as
// the replay writes it to its files; the page turns it into UTF-8 where it hands it over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "port/host.h"

namespace vornak::session_log {

// The sound tick a moment falls in: the TICK that begins a line.
constexpr std::int64_t tick_at(Cycles moment) {
  return moment / kSoundTickCycles;
}

// "TICK ROW COLUMN PROMPT" for a wait for typed input, "TICK KEY" for a wait for any key.
std::string wait_line(std::int64_t tick, const InputWait& wait);

// "END STATUS": the transcript's last line, the status the program ended with.
std::string end_line(int status);

// "TICK FREQUENCY_HZ DURATION_TICKS" for a sound entry as the speaker starts it. Made in
// place, without allocating: entries start while the notes play.
class SoundLine {
 public:
  SoundLine(std::int64_t tick, const SoundEntry& entry);
  std::string_view text() const { return {text_.data(), size_}; }

 private:
  // The longest: a 20-character tick, a 10-digit frequency, a 5-digit duration, 2 spaces.
  std::array<char, 40> text_{};
  std::size_t size_ = 0;
};

}  // namespace vornak::session_log
