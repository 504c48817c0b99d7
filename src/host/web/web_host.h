// The web page as a platform: the canvas, the page's keys, performance.now() and Date, the
// speaker through an audio worklet, and answ.dat in the browser's storage (IndexedDB under
// emscripten's file system, mounted by the page as the current folder). The program runs
// on the page's main thread; its waits suspend into the browser's event loop.
#pragma once

#include <optional>
#include <string_view>

#include "host/common/busy_present.h"
#include "host/common/cursor_blink.h"
#include "host/posix/posix_files.h"
#include "host/web/web_screen.h"
#include "host/web/web_speaker.h"
#include "port/host.h"

namespace vornak {

class WebHost final : public Host, private SoundEntryListener {
 public:
  Cycles now() override;
  TimeOfDay time_of_day() override;
  void wait(const Frame& frame, Cycles deadline) override;
  // A page has no way to ask the program to end: closing the tab ends everything.
  bool end_requested() const override { return false; }
  void present_while_busy(const Frame& frame) override;
  std::optional<KeyEvent> take_key() override;
  void input_wait_begins(const InputWait& wait, const Frame& frame) override;
  // A page has no console to beep.
  void bell() override {}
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
  PosixFiles files_;
  BusyPresentThrottle busy_present_;

  CursorBlink blink_;
};

}  // namespace vornak
