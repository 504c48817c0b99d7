// The real platform: an SDL window, the keyboard, the steady clock and the tone speaker.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/common/attentive_files.h"
#include "host/common/busy_present.h"
#include "host/common/cursor_blink.h"
#include "host/common/record_file.h"
#include "host/common/spoken_text.h"
#include "host/sdl/desktop.h"
#include "host/sdl/sdl_clock.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sdl_options.h"
#include "host/sdl/sdl_screen.h"
#include "host/sdl/sdl_session.h"
#include "host/sdl/sdl_speaker.h"
#include "host/speech/speechd_voice.h"
#include "host/system/end_watchdog.h"
#include "host/system/folder_files.h"
#include "port/host.h"

namespace vornak {

class SdlHost final : public Host {
 public:
  // Opens the window; throws SdlUnavailable (one line naming the cause) without a display.
  explicit SdlHost(SdlHostOptions options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  Cycles now() override { return clock_.now(); }
  TimeOfDay time_of_day() override;
  void wait(const Frame& frame, Cycles deadline) override;
  bool end_requested() const override { return closed_ || signalled_.load(); }
  void present_while_busy(const Frame& frame) override;
  std::optional<KeyEvent> take_key() override;
  void input_wait_begins(const InputWait& wait, const Frame& frame) override;
  void line_entered(std::string_view line) override;
  void bell() override;
  void attach_sound(SoundTickSink& sink) override;
  void detach_sound(SoundTickSink& sink) override;
  CommandResult run_command(std::string_view line) override;
  FileService& files() override { return attentive_files_; }
  void restore_startup_display(const Frame& last) override;

  // The trace a VORNAK_TRACE in `environment_value` names, if any, as the host takes it.
  static std::optional<std::filesystem::path> trace_path(const char* environment_value);

  // Ends the --record file and the trace; false when either could not be written whole
  // (said on stderr when it happened).
  bool close_records();
  // The program's status when a record was not written whole.
  static constexpr int kRecordingLost = 1;

 private:
  bool records_failed() const {
    return session_.recording_failed() || (trace_ && trace_->failed());
  }

  // SDL_Quit once everything else is gone.
  struct SdlLibrary {
    SdlLibrary() = default;
    ~SdlLibrary() { SDL_Quit(); }
  };

  // Handles one event; true when it is the sound's wake-up.
  bool handle(const SDL_Event& event);
  // Handles every queued event, after `first` if there is one, and types the lines of a
  // played script that are due.
  bool handle_queued(const SDL_Event* first);
  // The keys and the mouse button the host keeps for itself; true when it was one.
  bool handle_host_key(const SDL_Keysym& key, bool repeat);
  void key_down(const SDL_KeyboardEvent& event);
  void paste(char* text);
  // Saves the screenshot asked for, if any.
  void take_screenshot(const Frame& frame);
  void toggle_full_screen();
  void present(const Frame& frame, Cycles t);
  // True while the player may have changed state since the program last looked.
  bool sound_recently_active() const;
  void on_sound_tick();
  // Between the pieces of a file being read: the window's events, and the picture on show
  // drawn again where the window needs it; true once the user asked the program to end.
  bool tend_while_reading();

  SdlHostOptions options_;
  // First, so that it watches the end of everything below; a signal sets signalled_.
  std::atomic<bool> signalled_{false};
  EndWatchdog watchdog_;
  SdlLibrary library_;
  SdlVideo video_;
  SteadyClock clock_;
  sdl_keys::KeyTranslator keys_;
  std::uint32_t wake_event_ = 0;
  bool closed_ = false;   // the user closed the window or sent SIGINT / SIGTERM
  bool resized_ = false;  // the user gave the window a new size, not yet told
  BusyPresentThrottle busy_present_;
  bool screenshot_wanted_ = false;
  // The X server's word on the key SDL sends down next (x11 only).
  std::optional<desktop::XKey> x_key_;
  // A key the host took for itself on its key-down (Alt+Enter, a screenshot, a paste): its
  // repeats, and key-downs SDL makes up for it, are the host's too until it is released.
  struct KeptKey {
    SDL_Scancode scancode;
    std::optional<unsigned> x_keycode;  // released when the X server says so
  };
  std::optional<KeptKey> kept_key_;

  CursorBlink blink_;

  FolderFiles files_;
  AttentiveFiles attentive_files_{files_, [this] { return tend_while_reading(); }};
  BusyPresentThrottle tended_;
  SdlSession session_;
  // --speak: what the program prints and asks, said through speech-dispatcher.
  SpokenText spoken_;
  std::unique_ptr<SpeechdVoice> voice_;

  SoundTickSink* unstarted_sound_ = nullptr;  // attached before the first present

  // Shared with the tick source's thread.
  const SoundTickSink* sound_ = nullptr;
  std::atomic<bool> waiting_{false};
  std::atomic<bool> wake_pending_{false};
  std::atomic<std::int64_t> ticks_{0};
  std::atomic<std::int64_t> last_active_tick_{-1000};

  // VORNAK_TRACE names a file that gets one line per wait for typed input, in the
  // replay's transcript form, so real timing can be set against the ideal.
  std::optional<RecordFile> trace_;

  std::optional<SdlScreen> screen_;
  SdlSpeaker speaker_;  // last: stops before anything it calls back into goes away
};

}  // namespace vornak
