#include "host/speech/speechd_voice.h"

#include <libspeechd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace vornak {

struct SpeechdVoice::Queue {
  std::atomic<State> state{State::Connecting};
  std::mutex mutex;
  std::condition_variable wake;     // a text was queued, or the voice is going
  std::condition_variable settled;  // the server took a text, or the voice knows its state
  std::deque<std::string> texts;
  // Texts queued or on their way whose taking the server has not yet confirmed: the one
  // being sent has left `texts` already, and is lost if the program ends before the reply.
  std::size_t unconfirmed = 0;
  bool stopping = false;
};

namespace {

// How long the end of the program waits at most for the server to take what is queued.
constexpr std::chrono::milliseconds kLastWords{1000};

// The library's message, whose parts come on lines of their own, as one line.
std::string one_line(const char* message) {
  if (message == nullptr) return "speech-dispatcher is not reachable";
  std::string line;
  for (const char* c = message; *c != '\0'; ++c) {
    const bool blank = *c == ' ' || *c == '\n' || *c == '\r' || *c == '\t';
    if (!blank) {
      line += *c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The speaking thread's whole life: connect to the address (none: `error` says why), then
// say each text queued until told to stop. Frees both.
void speak(const std::shared_ptr<SpeechdVoice::Queue>& queue, SPDConnectionAddress* address,
           char* error) {
  using State = SpeechdVoice::State;
  // The server is started if it is not running and may be.
  SPDConnection* connection = address == nullptr ? nullptr
                                                 : spd_open2("vornak", "main", nullptr,
                                                             SPD_MODE_SINGLE, address, 1, &error);
  if (address != nullptr) SPDConnectionAddress__free(address);
  if (connection == nullptr) {
    std::fprintf(stderr, "vornak: no speech: %s\n", one_line(error).c_str());
    std::free(error);
  }
  std::unique_lock lock(queue->mutex);
  queue->state = connection != nullptr ? State::Speaking : State::Silent;
  queue->settled.notify_all();
  for (;;) {
    queue->wake.wait(lock, [&] { return queue->stopping || !queue->texts.empty(); });
    if (queue->stopping) break;
    std::string text = std::move(queue->texts.front());
    queue->texts.pop_front();
    if (connection == nullptr) {
      --queue->unconfirmed;
      continue;
    }
    lock.unlock();
    // Messages are said whole and in order; a text of lower priority could be dropped by
    // the next one. This returns once the server has replied that it queued the text, and
    // the server says what it queued even after we have gone.
    const bool said = spd_say(connection, SPD_MESSAGE, text.c_str()) >= 0;
    lock.lock();
    --queue->unconfirmed;
    queue->settled.notify_all();
    if (!said) {
      std::fprintf(stderr, "vornak: speech-dispatcher stopped taking text; speech is off\n");
      spd_close(connection);
      connection = nullptr;
      queue->state = State::Silent;
    }
  }
  lock.unlock();
  if (connection != nullptr) spd_close(connection);
}

}  // namespace

SpeechdVoice::SpeechdVoice() : queue_(std::make_shared<Queue>()) {
  // Where the server is (SPEECHD_ADDRESS or the user's default) is settled now, so that it
  // is the environment at start that counts, whenever the thread gets to it.
  char* error = nullptr;
  SPDConnectionAddress* address = spd_get_default_address(&error);
  std::thread([queue = queue_, address, error] { speak(queue, address, error); }).detach();
}

SpeechdVoice::~SpeechdVoice() {
  std::unique_lock lock(queue_->mutex);
  // What is queued or on its way (the last line typed, say) gets to the server if the
  // server confirms it within a moment; one that is slow to start or stopped answering
  // holds nothing up beyond that.
  queue_->settled.wait_for(lock, kLastWords, [this] {
    return queue_->unconfirmed == 0 || queue_->state == State::Silent;
  });
  queue_->stopping = true;
  lock.unlock();
  queue_->wake.notify_one();
}

SpeechdVoice::State SpeechdVoice::state() const {
  return queue_->state.load();
}

void SpeechdVoice::say(std::string text) {
  if (text.empty()) return;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->texts.push_back(std::move(text));
    ++queue_->unconfirmed;
  }
  queue_->wake.notify_one();
}

}  // namespace vornak
