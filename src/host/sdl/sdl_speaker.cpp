#include "host/sdl/sdl_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "host/sdl/speaker_signal.h"

namespace vornak {

namespace {

constexpr int kSampleRate = 48'000;
// About 10 ms: short enough for notes to start on time, long enough not to crackle.
constexpr int kBufferFrames = 512;
// A quarter of full scale: clearly audible, never harsh.
constexpr int kAmplitude = 8'000;

// The tick source without a device: sleeps until each tick's moment on the steady clock.
// Tick k is due k * 2048 / 1,193,180 s after the start; 298,295 ticks are exactly 512 s,
// which keeps the arithmetic exact and small.
class TickTimer {
 public:
  TickTimer(SoundTickSink& sink, const std::function<void()>& after_tick)
      : sink_(sink), after_tick_(after_tick), thread_([this] { run(); }) {}
  ~TickTimer() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  // The program may have started the player: stop resting.
  void nudge() {
    {
      const std::lock_guard lock(mutex_);
      nudged_ = true;
    }
    wake_.notify_all();
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::int64_t kTicksPerSpan = 298'295;
  static constexpr std::int64_t kSpanSeconds = 512;

  static Clock::duration tick_time(std::int64_t tick) {
    const std::int64_t spans = tick / kTicksPerSpan;
    const std::int64_t rest = tick % kTicksPerSpan;
    const std::chrono::nanoseconds into_span(rest * kSpanSeconds * 1'000'000'000 / kTicksPerSpan);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(spans * kSpanSeconds) +
                                                       into_span);
  }

  void run() {
    const Clock::time_point start = Clock::now();
    std::int64_t next = 1;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (!sink_.active()) {
        // An idle player ignores ticks: rest until nudged instead of waking 582 times a
        // second, then go on from the next tick boundary.
        wake_.wait(lock, [this] { return stopping_ || nudged_; });
        nudged_ = false;
        if (stopping_) break;
        while (start + tick_time(next) <= Clock::now()) ++next;
        continue;
      }
      const Clock::time_point due = start + tick_time(next);
      if (wake_.wait_until(lock, due, [this] { return stopping_; })) break;
      // Late wake-ups deliver every tick that has fallen due, so the count never slips.
      lock.unlock();
      const Clock::time_point now = Clock::now();
      while (start + tick_time(next) <= now) {
        sink_.sound_tick();
        if (after_tick_) after_tick_();
        ++next;
      }
      lock.lock();
    }
  }

  SoundTickSink& sink_;
  const std::function<void()>& after_tick_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool nudged_ = false;
  std::thread thread_;
};

// Keeps stderr quiet while it lives: the sound libraries under SDL print pages of noise
// when there is no sound card, and the program says so itself in one line.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

struct SdlSpeaker::Impl {
  SoundTickSink* sink = nullptr;
  std::function<void()> after_tick;
  bool audio_subsystem = false;
  SDL_AudioDeviceID device = 0;
  int channels = 1;
  std::optional<SampleTickClock> clock;
  std::optional<SquareWave> wave;
  std::optional<TickTimer> timer;
  bool told_silent = false;

  static void callback(void* user, Uint8* stream, int bytes) {
    static_cast<Impl*>(user)->render(reinterpret_cast<Sint16*>(stream),
                                     bytes / static_cast<int>(sizeof(Sint16)));
  }

  void render(Sint16* out, int values) {
    for (int i = 0; i + channels <= values; i += channels) {
      for (int ticks = clock->ticks_before_sample(); ticks > 0; --ticks) {
        wave->set_frequency(sink->sound_tick());
        if (after_tick) after_tick();
      }
      const auto sample = static_cast<Sint16>(wave->next_sample());
      for (int c = 0; c < channels; ++c) out[i + c] = sample;
    }
  }

  bool open_device() {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &Impl::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) return false;
    channels = have.channels;
    clock.emplace(have.freq);
    wave.emplace(have.freq, kAmplitude);
    wave->set_frequency(sink->sounding_frequency());
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  // Closes the device, if any, and lets the timer tick instead.
  void run_silently(const char* why) {
    if (!told_silent) {
      std::fprintf(stderr, "vornak: no usable sound device (%s); running silently\n", why);
      told_silent = true;
    }
    close();
    timer.emplace(*sink, after_tick);
  }

  void close() {
    timer.reset();
    if (device != 0) {
      SDL_CloseAudioDevice(device);
      device = 0;
    }
    if (audio_subsystem) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audio_subsystem = false;
    }
  }
};

SdlSpeaker::SdlSpeaker() : impl_(std::make_unique<Impl>()) {}

SdlSpeaker::~SdlSpeaker() {
  stop();
}

void SdlSpeaker::start(SoundTickSink& sink, std::function<void()> after_tick) {
  stop();
  impl_->sink = &sink;
  impl_->after_tick = std::move(after_tick);
  if (impl_->open_device()) return;
  impl_->run_silently(SDL_GetError());
}

void SdlSpeaker::stop() {
  impl_->close();
}

void SdlSpeaker::device_removed(std::uint32_t device) {
  if (impl_->device == 0 || impl_->device != device) return;
  impl_->run_silently("the sound device went away");
}

void SdlSpeaker::nudge() {
  if (impl_->timer) impl_->timer->nudge();
}

bool SdlSpeaker::audible() const {
  return impl_->device != 0;
}

}  // namespace vornak
