#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/common/calm_frame.h"
#include "host/common/session_log.h"
#include "host/web/web_clock.h"
#include "host/web/web_page.h"

namespace vornak {

Cycles WebHost::now() {
  return cycles_from_milliseconds(web_page::elapsed_ms());
}

TimeOfDay WebHost::time_of_day() {
  return web_page::time_of_day();
}

void WebHost::present(const Frame& frame, Cycles t) {
  Frame calm;
  if (calm_) calm = calm_frame(frame);
  const Frame& shown = calm_ ? calm : frame;
  screen_.show(shown);
  // The page blinks the cursor itself, from the moment the blink began.
  WebCursor cursor;
  blink_.visible(frame, t);
  cursor.area = picture::cursor_rectangle(frame.cursor, frame.width, frame.height);
  if (cursor.area.w > 0 && cursor.area.h > 0) {
    cursor.colour = canvas_rgba(shown.colours[frame.cursor.attribute & 15]);
    cursor.since = blink_.since();
  }
  screen_.show_cursor(cursor);
}

void WebHost::wait(const Frame& frame, Cycles deadline) {
  speaker_.catch_up(now());
  present(frame, now());
  while (!web_page::has_key()) {
    const Cycles t = now();
    if (t >= deadline) break;
    // The page blinks the cursor: nothing to do here until a key, the deadline or a tick.
    Cycles until = deadline;
    // While music plays the program follows the player tick by tick.
    if (speaker_.playing()) until = std::min(until, (t / kSoundTickCycles + 1) * kSoundTickCycles);
    web_page::wait_for_event(milliseconds_until(until - t));
    const bool advanced = speaker_.catch_up(now());
    present(frame, now());
    if (advanced) break;
  }
}

void WebHost::present_while_busy(const Frame& frame) {
  const Cycles t = now();
  speaker_.catch_up(t);
  if (!busy_present_.due(t)) return;
  present(frame, t);
  // The canvas shows only once the page has the thread back.
  web_page::yield_to_browser();
}

std::optional<KeyEvent> WebHost::take_key() {
  return web_page::take_key();
}

void WebHost::input_wait_begins(const InputWait& wait, const Frame&) {
  web_page::say(spoken_.at_input_wait(wait));
  web_page::trace(session_log::wait_line(session_log::tick_at(now()), wait));
}

void WebHost::line_entered(std::string_view line) {
  web_page::say(spoken_.at_line_entered(line));
}

void WebHost::bell() {
  web_page::say(SpokenText::kRefused);
}

void WebHost::attach_sound(SoundTickSink& sink) {
  speaker_.attach(sink);
  sink.set_listener(this);
}

void WebHost::detach_sound(SoundTickSink& sink) {
  sink.set_listener(nullptr);
  speaker_.detach();
}

void WebHost::entry_started(const SoundEntry& entry) {
  web_page::log_sound_entry(session_log::SoundLine(speaker_.tick(), entry).text());
}

void WebHost::restore_startup_display(const Frame& last) {
  // The last picture stays on the page; the sound stops with the program.
  screen_.show(calm_ ? calm_frame(last) : last);
  screen_.show_cursor({});
  speaker_.stop();
}

}  // namespace vornak
