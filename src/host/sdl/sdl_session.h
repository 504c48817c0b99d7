// Recorded sessions in the window: --record writes every key the program takes as a key
// script for vornak-replay; --play types a key script with its timing, beside the keyboard.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/common/checked_file.h"
#include "host/common/script_feed.h"
#include "host/common/session_recorder.h"
#include "host/sdl/sdl_keys.h"
#include "port/host.h"

namespace vornak {

class SdlSession {
 public:
  // Takes the script to play (its lines, parsed once before, and its clock) and opens the
  // file to record; throws SdlUnavailable with a one-line reason when that cannot be used.
  SdlSession(const std::optional<std::filesystem::path>& record,
             std::optional<KeyScript> played_keys, std::optional<TimeOfDay> played_clock);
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

  // The session is over: the recording is complete on disk, or its failure told.
  void finish();
  // Whether the recording could not be written, in part or whole; said on stderr once.
  bool recording_failed() const { return record_file_ && record_file_->failed(); }

 private:
  void type_line(Cycles now, sdl_keys::KeyTranslator& keys);
  void tell_failure();

  std::optional<CheckedFile> record_file_;
  std::string record_name_;
  bool told_failure_ = false;
  std::optional<SessionRecorder> recorder_;
  ScriptFeed feed_;
  std::optional<TimeOfDay> played_clock_;
  std::optional<Cycles> first_reading_;
};

}  // namespace vornak
