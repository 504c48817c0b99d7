#include "host/sdl/sdl_session.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "host/common/time_of_day.h"
#include "host/sdl/sdl_clock.h"
#include "host/sdl/sdl_screen.h"

namespace vornak {

SdlSession::SdlSession(const std::optional<std::filesystem::path>& record,
                       const std::optional<std::filesystem::path>& play) {
  if (play) {
    std::ifstream in(*play, std::ios::binary);
    if (!in) throw SdlUnavailable("cannot read the key script " + play->string());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      feed_ = ScriptFeed(parse_key_script(text));
      played_clock_ = script_clock(text);
    } catch (const ScriptError& error) {
      throw SdlUnavailable(play->string() + ": " + error.what());
    }
  }
  if (record) {
    record_file_.reset(std::fopen(record->c_str(), "w"));
    if (!record_file_) {
      throw SdlUnavailable("cannot write " + record->string() + ": " + std::strerror(errno));
    }
    // Each line reaches the file at once, so a session cut short is kept up to that point.
    recorder_.emplace([file = record_file_.get()](std::string_view line) {
      std::fwrite(line.data(), 1, line.size(), file);
      std::fputc('\n', file);
      std::fflush(file);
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
  if (recorder_) recorder_->finish();
}

}  // namespace vornak
