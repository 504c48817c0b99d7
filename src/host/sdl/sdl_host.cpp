#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "host/common/calm_frame.h"
#include "host/common/screenshot_file.h"
#include "host/common/session_log.h"
#include "host/sdl/desktop.h"
#include "host/system/command_lines.h"
#include "host/system/user_folders.h"

namespace vornak {

namespace {

constexpr int kLongestWaitMs = 10'000;  // SDL's timeout; the loop goes on after it
constexpr int kSoundCheckMs = 2;        // see sound_recently_active()

int milliseconds_until(Cycles span) {
  // A wait without end (kForever) must not overflow on its way to SDL's timeout.
  span = std::min<Cycles>(span, kTimerHz * kLongestWaitMs / 1000);
  const std::int64_t ms = (nanoseconds_from_cycles(span) + 999'999) / 1'000'000;
  return static_cast<int>(std::clamp<std::int64_t>(ms, 1, kLongestWaitMs));
}

}  // namespace

SdlHost::SdlHost(SdlHostOptions options)
    : options_(std::move(options)),
      // The played script's lines go to the session: nothing else needs them.
      session_(options_.record, std::exchange(options_.played_keys, std::nullopt),
               options_.played_clock),
      speaker_(options_.volume, options_.mute) {
  if (const auto path = trace_path(std::getenv("VORNAK_TRACE"))) {
    trace_.emplace(*path, "vornak", "the trace '" + path->string() + "'");
  }
  wake_event_ = SDL_RegisterEvents(1);
  watchdog_.on_signal([this] {
    signalled_.store(true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // wakes the wait
  });
  screen_.emplace(options_);
  SDL_StartTextInput();
  if (options_.speak) voice_ = std::make_unique<SpeechdVoice>();
}

SdlHost::~SdlHost() {
  watchdog_.on_signal({});
  speaker_.stop();
}

bool SdlHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      // A key kept while the focus was elsewhere may have gone up unseen.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && kept_key_ && kept_key_->x_keycode &&
          screen_ && !desktop::key_is_down(screen_->window().get(), *kept_key_->x_keycode)) {
        kept_key_.reset();
      }
      if (screen_) {
        screen_->window_changed();
        if (screen_->window().follow(event.window)) resized_ = true;
      }
      break;
    case SDL_SYSWMEVENT:
      if (const auto key = desktop::key_of(event)) {
        x_key_.reset();
        if (key->press) {
          x_key_ = key;
        } else if (kept_key_ && kept_key_->x_keycode == key->keycode) {
          kept_key_.reset();
        }
        break;
      }
      x_key_.reset();
      // Destroyed from outside: the program ends as closing the window ends it, and within a
      // second even if the X server leaves some call waiting.
      if (screen_ && desktop::is_destruction_of(event, screen_->window().get())) {
        closed_ = true;
        watchdog_.start_countdown();
      }
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (event.adevice.iscapture == 0) speaker_.device_removed(event.adevice.which);
      break;
    case SDL_AUDIODEVICEADDED:
      if (event.adevice.iscapture == 0) speaker_.device_added();
      break;
    case SDL_KEYDOWN:
      key_down(event.key);
      break;
    case SDL_KEYUP:
      if (kept_key_ && !kept_key_->x_keycode && kept_key_->scancode == event.key.keysym.scancode) {
        kept_key_.reset();
      }
      keys_.key_up();
      break;
    case SDL_TEXTINPUT:
      keys_.text_input(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_MIDDLE) paste(SDL_GetPrimarySelectionText());
      break;
    default:
      if (event.type == wake_event_) {
        wake_pending_.store(false);
        return true;
      }
      break;
  }
  return false;
}

void SdlHost::key_down(const SDL_KeyboardEvent& event) {
  const std::optional<desktop::XKey> x = std::exchange(x_key_, std::nullopt);
  const SDL_Keysym& k = event.keysym;
  if (kept_key_ && kept_key_->scancode == k.scancode) {
    keys_.key_down_kept();
    return;
  }
  // Alt+Enter is decided with Alt as it was when Enter went down.
  SDL_Keysym decided = k;
  if (x && x->enter) {
    if (!x->alt_held) {
      decided.mod &= static_cast<std::uint16_t>(~KMOD_ALT);
    } else if ((k.mod & KMOD_ALT) == 0) {
      decided.mod |= KMOD_LALT;
    }
  }
  if (handle_host_key(decided, event.repeat != 0)) {
    keys_.key_down_kept();
    // (A key SDL cannot place has nothing to tell its repeats by.)
    if (k.scancode != SDL_SCANCODE_UNKNOWN) {
      kept_key_ = KeptKey{k.scancode, x ? std::optional<unsigned>(x->keycode) : std::nullopt};
    }
  } else {
    keys_.key_down(k.sym, k.mod);
  }
}

bool SdlHost::handle_host_key(const SDL_Keysym& k, bool repeat) {
  if (sdl_keys::toggles_full_screen(k.sym, k.mod)) {
    if (!repeat) toggle_full_screen();
    return true;
  }
  if (sdl_keys::takes_screenshot(k.sym, k.mod)) {
    if (!repeat) screenshot_wanted_ = true;
    return true;
  }
  if (sdl_keys::pastes_clipboard(k.sym, k.mod)) {
    if (!repeat) paste(SDL_GetClipboardText());
    return true;
  }
  return false;
}

void SdlHost::paste(char* text) {
  // SDL gives an empty string, never null, when there is nothing to paste.
  if (text == nullptr) return;
  keys_.paste(text);
  SDL_free(text);
}

void SdlHost::take_screenshot(const Frame& frame) {
  if (!screenshot_wanted_) return;
  screenshot_wanted_ = false;
  const auto folder = user_screenshot_folder();
  if (!folder) {
    std::fprintf(stderr, "vornak: no folder for the screenshot: %s\n",
                 no_screenshot_folder_reason().c_str());
    return;
  }
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  try {
    save_screenshot(frame, *folder, local);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vornak: the screenshot was not saved: %s\n", error.what());
  }
}

bool SdlHost::handle_queued(const SDL_Event* first) {
  bool woke = first != nullptr && handle(*first);
  SDL_Event event;
  while (SDL_PollEvent(&event)) woke = handle(event) || woke;
  keys_.end_of_batch();
  session_.play_due(now(), keys_);
  if (records_failed()) watchdog_.set_status(kRecordingLost);
  for (int n = keys_.take_bells(); n > 0; --n) bell();
  if (resized_ && screen_) {
    resized_ = false;
    options_.window = screen_->window().normal_size();
    options_.scale.reset();  // the window no longer holds a whole multiple it was given
    if (options_.changed) options_.changed(options_);
  }
  return woke;
}

void SdlHost::toggle_full_screen() {
  if (!screen_) return;
  screen_->window().toggle_full_screen();
  screen_->window_changed();
  options_.full_screen = screen_->window().full_screen();
  if (options_.changed) options_.changed(options_);
}

void SdlHost::present(const Frame& frame, Cycles t) {
  take_screenshot(frame);
  if (!screen_) return;
  screen_->show(options_.calm ? calm_frame(frame) : frame, blink_.visible(frame, t));
  // The sound device opens once the first picture is up: opening it can take a while.
  if (unstarted_sound_ != nullptr) {
    SoundTickSink& sink = *unstarted_sound_;
    unstarted_sound_ = nullptr;
    speaker_.start(sink, [this] { on_sound_tick(); });
  }
}

void SdlHost::wait(const Frame& frame, Cycles deadline) {
  speaker_.nudge();  // the program may just have started the player
  handle_queued(nullptr);
  if (deadline == kForever && !keys_.has_events()) session_.waits_forever(now(), keys_);
  present(frame, now());
  while (!closed_ && !keys_.has_events()) {
    const Cycles t = now();
    if (t >= deadline) break;
    const Cycles until = std::min({deadline, blink_.next_change(frame, t), session_.next_time()});
    int timeout = milliseconds_until(until - t);
    if (sound_recently_active()) timeout = std::min(timeout, kSoundCheckMs);
    if (const auto rest = speaker_.rest_when_idle()) {
      timeout = std::min(timeout, static_cast<int>(std::max<std::int64_t>(rest->count(), 1)));
    }
    waiting_.store(true);
    SDL_Event event;
    const bool got = SDL_WaitEventTimeout(&event, timeout) != 0;
    waiting_.store(false);
    const bool woke = handle_queued(got ? &event : nullptr);
    present(frame, now());
    if (woke) break;
  }
}

void SdlHost::present_while_busy(const Frame& frame) {
  speaker_.nudge();
  const Cycles t = now();
  if (!busy_present_.due(t)) return;
  handle_queued(nullptr);
  present(frame, t);
}

bool SdlHost::tend_while_reading() {
  if (tended_.due(now())) {
    handle_queued(nullptr);
    // Nothing new: the program has drawn nothing since it began to read.
    if (screen_) screen_->show_again();
  }
  return end_requested();
}

TimeOfDay SdlHost::time_of_day() {
  return session_.time_of_day(now());
}

std::optional<KeyEvent> SdlHost::take_key() {
  const std::optional<KeyEvent> key = keys_.take();
  if (key) session_.key_taken(*key, now());
  return key;
}

void SdlHost::line_entered(std::string_view line) {
  session_.line_entered();
  if (voice_) voice_->say(spoken_.at_line_entered(line));
}

void SdlHost::input_wait_begins(const InputWait& wait, const Frame&) {
  session_.input_wait_begins(wait, now(), keys_);
  if (voice_) voice_->say(spoken_.at_input_wait(wait));
  if (!trace_) return;
  trace_->write_line(session_log::wait_line(session_log::tick_at(now()), wait), true);
  if (trace_->failed()) watchdog_.set_status(kRecordingLost);
}

void SdlHost::bell() {
  if (voice_) voice_->say(std::string(SpokenText::kRefused));
  speaker_.bell();
}

// The wait is woken by every tick while music plays, and by the tick after it stops.
// A wait that began just after the last change cannot see it coming, so for a few ticks
// after the player was last busy the wait also looks again every couple of milliseconds.
bool SdlHost::sound_recently_active() const {
  // An idle player changes nothing until the program starts it again.
  if (sound_ != nullptr && !sound_->active()) return false;
  return ticks_.load() - last_active_tick_.load() <= 2;
}

void SdlHost::on_sound_tick() {
  const std::int64_t tick = ticks_.load(std::memory_order_relaxed) + 1;
  const bool active = sound_ == nullptr || sound_->active();
  const bool was_active = last_active_tick_.load(std::memory_order_relaxed) == tick - 1;
  if (active) last_active_tick_.store(tick);
  ticks_.store(tick);
  if ((active || was_active) && waiting_.load() && !wake_pending_.exchange(true)) {
    SDL_Event event{};
    event.type = wake_event_;
    if (SDL_PushEvent(&event) != 1) wake_pending_.store(false);
  }
}

void SdlHost::attach_sound(SoundTickSink& sink) {
  sound_ = &sink;
  unstarted_sound_ = &sink;  // started by the first present
}

void SdlHost::detach_sound(SoundTickSink&) {
  speaker_.stop();  // the tick source is gone once this returns
  sound_ = nullptr;
  unstarted_sound_ = nullptr;
}

CommandResult SdlHost::run_command(std::string_view line) {
  // The window stays alive while the command runs; closing it stops the command.
  CommandResult result = run_host_command(line, [this] {
    handle_queued(nullptr);
    return closed_;
  });
  return result;
}

std::optional<std::filesystem::path> SdlHost::trace_path(const char* environment_value) {
  if (environment_value == nullptr || *environment_value == '\0') return std::nullopt;
  return std::filesystem::path(environment_value);
}

bool SdlHost::close_records() {
  session_.finish();
  if (trace_) trace_->close();
  if (!records_failed()) return true;
  watchdog_.set_status(kRecordingLost);
  return false;
}

void SdlHost::restore_startup_display(const Frame& last) {
  close_records();
  if (screen_) screen_->show(options_.calm ? calm_frame(last) : last, false);
  speaker_.stop();
  screen_.reset();
  SDL_StopTextInput();
}

}  // namespace vornak
