#include "host/sdl/sdl_session.h"

#include <cstdio>
#include <string>
#include <utility>

#include "host/common/time_of_day.h"
#include "host/sdl/sdl_clock.h"
#include "host/sdl/sdl_screen.h"

namespace vornak {

SdlSession::SdlSession(const std::optional<std::filesystem::path>& record,
                       std::optional<KeyScript> played_keys, std::optional<TimeOfDay> played_clock)
    : played_clock_(played_clock) {
  if (played_keys) feed_ = ScriptFeed(std::move(*played_keys));
  if (record) {
    record_file_.emplace(*record);
    if (record_file_->failed()) {
      throw SdlUnavailable("cannot write " + record->string() + ": " + record_file_->failure());
    }
    // Each line reaches the file at once, so a session cut short is kept up to that point.
    record_name_ = record->string();
    recorder_.emplace([this](std::string_view line) {
      if (!record_file_->write_line(line, true)) tell_failure();
    });
  }
}

TimeOfDay SdlSession::time_of_day(Cycles now) {
  TimeOfDay time = local_time_of_day();
  if (played_clock_) {
    if (!first_reading_) first_reading_ = now;
    time = time_of_day_after(*played_clock_, now - *first_reading_);
  }
  if (recorder_) recorder_->clock_read(time);
  return time;
}

void SdlSession::key_taken(const KeyEvent& key, Cycles now) {
  if (recorder_) recorder_->key_taken(key, now);
}

void SdlSession::line_entered() {
  if (recorder_) recorder_->line_entered();
}

void SdlSession::type_line(Cycles now, sdl_keys::KeyTranslator& keys) {
  for (const KeyEvent& key : feed_.deliver(now)) keys.inject(key);
}

void SdlSession::input_wait_begins(const InputWait& wait, Cycles now,
                                   sdl_keys::KeyTranslator& keys) {
  if (recorder_) recorder_->input_wait_begins(wait.kind);
  if (feed_.next_untimed()) type_line(now, keys);
}

void SdlSession::waits_forever(Cycles now, sdl_keys::KeyTranslator& keys) {
  if (feed_.next_untimed()) type_line(now, keys);
}

Cycles SdlSession::next_time() const {
  return feed_.next_time().value_or(kForever);
}

void SdlSession::play_due(Cycles now, sdl_keys::KeyTranslator& keys) {
  // Each line goes down at its own time, so an @wait after it counts from there.
  while (feed_.next_time() && *feed_.next_time() <= now) type_line(*feed_.next_time(), keys);
}

void SdlSession::finish() {
  if (!recorder_) return;
  recorder_->finish();
  if (!record_file_->close()) tell_failure();
}

void SdlSession::tell_failure() {
  // Once, when it happens; the program goes on, and its status tells of it at the end.
  if (told_failure_ || !record_file_->failed()) return;
  told_failure_ = true;
  std::fprintf(stderr, "vornak: cannot write the recording '%s': %s\n", record_name_.c_str(),
               record_file_->failure().c_str());
}

}  // namespace vornak
