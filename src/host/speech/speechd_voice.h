// A voice through speech-dispatcher. Everything that talks to it (opening the connection,
// which may start the server, and each utterance) happens on a thread of its own, so the
// program never waits for speech, and at its end for a second at most.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vornak {

class SpeechdVoice {
 public:
  // Starts connecting. A failure is one line on stderr; the voice then stays silent.
  SpeechdVoice();
  // Waits a second at most until the server has confirmed taking every text said, then
  // lets the speaking thread go; what the server has not taken by then is dropped.
  ~SpeechdVoice();
  SpeechdVoice(const SpeechdVoice&) = delete;
  SpeechdVoice& operator=(const SpeechdVoice&) = delete;

  // Queues UTF-8 text to be said after what is queued already; empty text says nothing.
  void say(std::string text);

  enum class State : std::uint8_t { Connecting, Speaking, Silent };
  State state() const;

  // What the voice shares with its speaking thread (defined with the thread's code).
  struct Queue;

 private:
  std::shared_ptr<Queue> queue_;  // shared with the speaking thread, which may outlive us
};

}  // namespace vornak
