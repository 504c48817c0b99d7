// A voice through speech-dispatcher. Everything that talks to it (opening the connection,
// which may start the server, and each utterance) happens on a thread of its own, so the
// program never waits for speech, and at its end for half a second at most.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vornak {

class SpeechdVoice {
 public:
  // Starts connecting. A failure is one line on stderr; the voice then stays silent.
  SpeechdVoice();
  // Gives the speaking thread half a second at most to hand over what is queued, then lets
  // it go; what it has not sent by then is dropped.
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
