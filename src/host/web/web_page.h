// The page around the program: the few calls the web host makes into the page's script
// (src/host/web/page/page.js), which owns the canvas, the key queue, the timers and the
// speaker's audio worklet.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "port/host.h"

namespace vornak::web_page {

// Milliseconds since the program started (the start key), from performance.now().
double elapsed_ms();
// The local time of day, from Date.
TimeOfDay time_of_day();

// Suspends the program until a key or typed text arrives or `ms` milliseconds pass (a wait
// of more than an hour wakes after an hour, as a browser's timer cannot wait so long).
void wait_for_event(double ms);
// Lets the browser draw and deliver events, then goes on at once.
void yield_to_browser();

bool has_key();
std::optional<KeyEvent> take_key();

// Puts the part (x, y, w, h) of an RGBA picture of width * height pixels on the canvas,
// sizing the canvas to the picture first.
void show_picture(std::span<const std::uint32_t> rgba, int width, int height, int x, int y, int w,
                  int h);

// Puts the cursor over the picture at (x, y, w, h) of its pixels (w or h 0: no cursor), in
// one RGBA colour, blinking on at `since_ms` (the program's time) and every other half
// period of `half_ms` after it.
void show_cursor(int x, int y, int w, int h, std::uint32_t rgba, double since_ms, double half_ms);

// The speaker sounds `frequency` (0: silence) from sound tick `tick` on.
void sound_from_tick(std::int64_t tick, std::uint32_t frequency);
// Silence at once; stamped changes not yet sounded are dropped.
void sound_off();

// What the browser's storage made of the folder's files just changed.
enum class Kept { Yes, Refused, Failed };
// Suspends the program until the page has put the folder's files into the browser's
// storage, or knows it cannot: the browser refuses storage (Refused), or the storage is
// full, fails or does not answer within a few seconds (Failed).
Kept keep_files();

// Words for the page's live region, which a screen reader reads out (UTF-8).
void say(std::string_view text);

// One line of the transcript (code page 437, see session_log.h), added to
// window.vornakTrace as UTF-8.
void trace(std::string_view line);
// One line of the page's sound log, in the replay's --sound-log form (digits and spaces).
void log_sound_entry(std::string_view line);

}  // namespace vornak::web_page
