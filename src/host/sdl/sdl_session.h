// Recorded sessions in the window: --record writes every key the program takes as a key
// script for vornak-replay; --play types a key script with its timing, beside the keyboard.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/common/script_feed.h"
#include "host/common/session_recorder.h"
#include "host/sdl/sdl_keys.h"
#include "port/host.h"

namespace vornak {

class SdlSession {
 public:
  // Reads the script to play and opens the file to record, as the paths say; throws
  // SdlUnavailable with a one-line reason when either cannot be.
  SdlSession(const std::optional<std::filesystem::path>& record,
             const std::optional<std::filesystem::path>& play);
  ~SdlSession() { finish(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  // The time of day the program is told: a played script that starts with "# clock" gives
  // its time of day at the first reading (the seed, so the window draws what was recorded),
  // running on from there; otherwise the local wall clock. Recorded either way.
  TimeOfDay time_of_day(Cycles now);
  void key_taken(const KeyEvent& key, Cycles now);
  void line_entered();
  // The program begins to wait for typed input: an untimed line of the script goes down.
  void input_wait_begins(const InputWait& wait, Cycles now, sdl_keys::KeyTranslator& keys);
  // A wait without end with nothing to end it: an untimed line goes down too.
  void waits_forever(Cycles now, sdl_keys::KeyTranslator& keys);

  // The moment the next timed line goes down; kForever when none does.
  Cycles next_time() const;
  // Types every timed line that is due by `now`.
  void play_due(Cycles now, sdl_keys::KeyTranslator& keys);

  // The session is over: the recording is complete on disk.
  void finish();

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void type_line(Cycles now, sdl_keys::KeyTranslator& keys);

  std::unique_ptr<std::FILE, FileCloser> record_file_;
  std::optional<SessionRecorder> recorder_;
  ScriptFeed feed_;
  std::optional<TimeOfDay> played_clock_;
  std::optional<Cycles> first_reading_;
};

}  // namespace vornak
