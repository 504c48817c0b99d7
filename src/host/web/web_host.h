// The web page as a platform: the canvas, the page's keys, performance.now() and Date, the
// speaker through an audio worklet, and answ.dat in the browser's storage (emscripten's
// in-memory folder, which the page keeps in IndexedDB). The program runs on the page's
// main thread; its waits suspend into the browser's event loop. What the program prints
// and asks goes to the page's live region as words, as `vornak --speak` says it.
#pragma once

#include <optional>
#include <string_view>

#include "host/common/busy_present.h"
#include "host/common/cursor_blink.h"
#include "host/common/spoken_text.h"
#include "host/web/web_files.h"
#include "host/web/web_screen.h"
#include "host/web/web_speaker.h"
#include "port/host.h"

namespace vornak {

class WebHost final : public Host, private SoundEntryListener {
 public:
  // `calm`: the picture as `vornak --calm` shows it, the background in dark shades.
  explicit WebHost(bool calm) : calm_(calm) {}

  Cycles now() override;
  TimeOfDay time_of_day() override;
  void wait(const Frame& frame, Cycles deadline) override;
  // A page has no way to ask the program to end: closing the tab ends everything.
  bool end_requested() const override { return false; }
  void present_while_busy(const Frame& frame) override;
  std::optional<KeyEvent> take_key() override;
  void input_wait_begins(const InputWait& wait, const Frame& frame) override;
  void line_entered(std::string_view line) override;
  // A page has no console to beep; a screen reader hears the word for it.
  void bell() override;
  void attach_sound(SoundTickSink& sink) override;
  void detach_sound(SoundTickSink& sink) override;
  // No command interpreter runs in a page: every command line succeeds and prints nothing.
  CommandResult run_command(std::string_view) override { return {}; }
  FileService& files() override { return files_; }
  void restore_startup_display(const Frame& last) override;

 private:
  void entry_started(const SoundEntry& entry) override;
  void present(const Frame& frame, Cycles t);

  WebScreen screen_;
  WebSpeaker speaker_;
  WebFiles files_;
  BusyPresentThrottle busy_present_;
  bool calm_ = false;
  SpokenText spoken_;

  CursorBlink blink_;
};

}  // namespace vornak
