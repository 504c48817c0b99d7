#include "host/sdl/sdl_speaker.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "host/common/speaker/bell_tone.h"
#include "host/common/speaker/speaker_signal.h"
#include "host/sdl/tick_timer.h"
#include "host/system/quiet_stderr.h"

namespace vornak {

namespace {

constexpr int kSampleRate = 48'000;
// About 10 ms: short enough for notes to start on time, long enough not to crackle.
constexpr int kBufferFrames = 512;
// A quarter of full scale: clearly audible, never harsh.
constexpr int kFullAmplitude = 8'000;

using Clock = std::chrono::steady_clock;

}  // namespace

struct SdlSpeaker::Impl {
  int amplitude = kFullAmplitude;
  SoundTickSink* sink = nullptr;
  std::function<void()> after_tick;
  bool audio_subsystem = false;
  SDL_AudioDeviceID device = 0;
  int channels = 1;
  std::optional<SampleTickClock> clock;
  std::optional<SquareWave> wave;
  std::optional<BellTone> bell;
  std::optional<TickTimer> timer;
  bool told_silent = false;
  bool lost_device = false;  // a device went away: another one may come

  // Resting: the device is paused and its lock held, so SDL's audio thread sleeps on the
  // lock instead of waking every buffer to write silence. Main thread only.
  bool resting = false;
  Clock::time_point busy_at{};

  // Shared with the audio callback.
  std::atomic<unsigned> bells_rung{0};
  unsigned bells_heard = 0;  // callback only
  std::atomic<bool> bell_sounding{false};

  static void callback(void* user, Uint8* stream, int bytes) {
    static_cast<Impl*>(user)->render(reinterpret_cast<Sint16*>(stream),
                                     bytes / static_cast<int>(sizeof(Sint16)));
  }

  void render(Sint16* out, int values) {
    const int frames = values / channels;
    const unsigned rung = bells_rung.load(std::memory_order_relaxed);
    if (rung != bells_heard) {
      bells_heard = rung;
      bell->ring();
    }
    if (!sink->active() && sink->sounding_frequency() == 0 && !bell->sounding()) {
      // Nothing sounds and ticks change nothing: silence, and the clock moved on at once.
      std::memset(out, 0, static_cast<std::size_t>(values) * sizeof(Sint16));
      clock->advance(frames);
      wave->set_frequency(0);
      bell_sounding.store(false, std::memory_order_relaxed);
      return;
    }
    for (int i = 0; i + channels <= values; i += channels) {
      for (int ticks = clock->ticks_before_sample(); ticks > 0; --ticks) {
        wave->set_frequency(sink->sound_tick());
        if (after_tick) after_tick();
      }
      const int mixed = wave->next_sample() + bell->next_sample();
      const auto sample = static_cast<Sint16>(std::clamp(mixed, -32768, 32767));
      for (int c = 0; c < channels; ++c) out[i + c] = sample;
    }
    bell_sounding.store(bell->sounding(), std::memory_order_relaxed);
  }

  bool open_device() {
    const QuietStderr quiet;
    if (!audio_subsystem) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      audio_subsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &Impl::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID opened =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (opened == 0) return false;
    channels = have.channels;
    clock.emplace(have.freq);
    wave.emplace(have.freq, amplitude);
    bell.emplace(have.freq, amplitude);
    wave->set_frequency(sink->sounding_frequency());
    bells_heard = bells_rung.load();
    device = opened;
    busy_at = Clock::now();
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  // Closes the device, if any, and lets the timer tick instead.
  void run_silently(const char* why) {
    if (!told_silent) {
      std::fprintf(stderr, "vornak: no usable sound device (%s); running silently\n", why);
      told_silent = true;
    }
    close_device();
    timer.emplace(*sink, after_tick);
  }

  void wake() {
    busy_at = Clock::now();
    if (!resting) return;
    SDL_PauseAudioDevice(device, 0);
    SDL_UnlockAudioDevice(device);
    resting = false;
  }

  void rest() {
    // Locked first: a paused device that is not locked still writes silence every buffer,
    // which a recording would keep and the tick clock would not count.
    SDL_LockAudioDevice(device);
    SDL_PauseAudioDevice(device, 1);
    resting = true;
  }

  void close_device() {
    if (device == 0) return;
    if (resting) {
      SDL_UnlockAudioDevice(device);
      resting = false;
    }
    SDL_CloseAudioDevice(device);
    device = 0;
  }

  void close() {
    timer.reset();
    close_device();
    if (audio_subsystem) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audio_subsystem = false;
    }
    lost_device = false;
  }
};

SdlSpeaker::SdlSpeaker(int volume, bool mute) : impl_(std::make_unique<Impl>()) {
  impl_->amplitude = speaker_amplitude(kFullAmplitude, volume, mute);
}

SdlSpeaker::~SdlSpeaker() {
  stop();
}

void SdlSpeaker::start(SoundTickSink& sink, std::function<void()> after_tick) {
  stop();
  impl_->sink = &sink;
  impl_->after_tick = std::move(after_tick);
  if (impl_->open_device()) return;
  const std::string why = SDL_GetError();
  // Without a device at the start there is nothing to wait for: no sound subsystem either.
  impl_->close();
  impl_->run_silently(why.c_str());
}

void SdlSpeaker::stop() {
  impl_->close();
  impl_->sink = nullptr;
}

bool SdlSpeaker::started() const {
  return impl_->sink != nullptr;
}

void SdlSpeaker::device_removed(std::uint32_t device) {
  if (impl_->device == 0 || impl_->device != device) return;
  impl_->lost_device = true;
  impl_->run_silently("the sound device went away");
}

void SdlSpeaker::device_added() {
  Impl& s = *impl_;
  if (s.sink == nullptr || s.device != 0 || !s.lost_device) return;
  s.timer.reset();  // no tick from the timer once the device may tick
  if (s.open_device()) {
    s.lost_device = false;
    return;
  }
  s.timer.emplace(*s.sink, s.after_tick);
}

void SdlSpeaker::nudge() {
  Impl& s = *impl_;
  if (s.timer) s.timer->nudge();
  if (s.device != 0 && s.resting && s.sink->active()) s.wake();
}

std::optional<std::chrono::milliseconds> SdlSpeaker::rest_when_idle() {
  Impl& s = *impl_;
  if (s.device == 0 || s.resting) return std::nullopt;
  const Clock::time_point now = Clock::now();
  if (s.sink->active() || s.bell_sounding.load(std::memory_order_relaxed)) s.busy_at = now;
  const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - s.busy_at);
  if (idle >= kRestAfter) {
    s.rest();
    return std::nullopt;
  }
  return kRestAfter - idle;
}

void SdlSpeaker::bell() {
  Impl& s = *impl_;
  if (s.device == 0) return;
  s.bells_rung.fetch_add(1, std::memory_order_relaxed);
  s.wake();
}

bool SdlSpeaker::audible() const {
  return impl_->device != 0;
}

std::uint32_t SdlSpeaker::device() const {
  return impl_->device;
}

}  // namespace vornak
