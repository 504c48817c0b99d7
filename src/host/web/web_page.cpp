#include "host/web/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "cp437/cp437.h"

// Each call goes to Module.vornakPage, the object page.js hands to the module.

// clang-format off
EM_JS(double, vornak_page_elapsed_ms, (), { return Module.vornakPage.elapsedMs(); });
EM_JS(int, vornak_page_time_of_day, (), { return Module.vornakPage.timeOfDay(); });
EM_ASYNC_JS(void, vornak_page_wait_for_event, (double ms), {
  await Module.vornakPage.waitForEvent(ms);
});
EM_ASYNC_JS(void, vornak_page_yield, (), { await Module.vornakPage.yieldToBrowser(); });
EM_JS(int, vornak_page_has_key, (), { return Module.vornakPage.hasKey() ? 1 : 0; });
EM_JS(int, vornak_page_take_key, (), { return Module.vornakPage.takeKey(); });
EM_JS(void, vornak_page_show_picture,
      (const void* rgba, int width, int height, int x, int y, int w, int h), {
  Module.vornakPage.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                                x, y, w, h);
});
EM_JS(void, vornak_page_show_cursor,
      (int x, int y, int w, int h, int rgba, double since_ms, double half_ms), {
  Module.vornakPage.showCursor(x, y, w, h, rgba >>> 0, since_ms, half_ms);
});
EM_JS(void, vornak_page_sound, (double tick, int frequency), {
  Module.vornakPage.sound(tick, frequency);
});
EM_JS(void, vornak_page_sound_off, (), { Module.vornakPage.soundOff(); });
EM_ASYNC_JS(int, vornak_page_keep_files, (), { return await Module.vornakPage.keepFiles(); });
EM_JS(void, vornak_page_say, (const char* text, int length), {
  Module.vornakPage.say(UTF8ToString(text, length));
});
EM_JS(void, vornak_page_trace, (const char* text, int length), {
  Module.vornakPage.trace(UTF8ToString(text, length));
});
EM_JS(void, vornak_page_log_sound_entry, (const char* text, int length), {
  Module.vornakPage.logSoundEntry(UTF8ToString(text, length));
});
// clang-format on

namespace vornak::web_page {

double elapsed_ms() {
  return vornak_page_elapsed_ms();
}

TimeOfDay time_of_day() {
  // Packed by the page as ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths.
  const int t = vornak_page_time_of_day();
  return {t / 360'000, t / 6'000 % 60, t / 100 % 60, t % 100};
}

void wait_for_event(double ms) {
  // A browser's timer fires at once when asked to wait more than 2^31 - 1 ms.
  constexpr double kLongestWaitMs = 3'600'000;
  vornak_page_wait_for_event(std::min(ms, kLongestWaitMs));
}

void yield_to_browser() {
  vornak_page_yield();
}

bool has_key() {
  return vornak_page_has_key() != 0;
}

std::optional<KeyEvent> take_key() {
  // Packed by the page as key * 256 + character; -1 when there is none.
  const int packed = vornak_page_take_key();
  if (packed < 0) return std::nullopt;
  return KeyEvent{static_cast<Key>(packed >> 8), static_cast<std::uint8_t>(packed & 0xFF)};
}

void show_picture(std::span<const std::uint32_t> rgba, int width, int height, int x, int y, int w,
                  int h) {
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
  vornak_page_show_picture(rgba.data(), width, height, x, y, w, h);
}

void show_cursor(int x, int y, int w, int h, std::uint32_t rgba, double since_ms, double half_ms) {
  vornak_page_show_cursor(x, y, w, h, static_cast<int>(rgba), since_ms, half_ms);
}

void sound_from_tick(std::int64_t tick, std::uint32_t frequency) {
  vornak_page_sound(static_cast<double>(tick), static_cast<int>(frequency));
}

void sound_off() {
  vornak_page_sound_off();
}

Kept keep_files() {
  // Answered by the page as 0 (kept), 1 (storage refused) or 2 (not kept).
  switch (vornak_page_keep_files()) {
    case 0:
      return Kept::Yes;
    case 1:
      return Kept::Refused;
    default:
      return Kept::Failed;
  }
}

void say(std::string_view text) {
  if (!text.empty()) vornak_page_say(text.data(), static_cast<int>(text.size()));
}

void trace(std::string_view line) {
  // The page's strings are Unicode: each code page 437 byte becomes the character it shows.
  const std::string text = utf8_from_cp437(line);
  vornak_page_trace(text.data(), static_cast<int>(text.size()));
}

void log_sound_entry(std::string_view line) {
  vornak_page_log_sound_entry(line.data(), static_cast<int>(line.size()));
}

}  // namespace vornak::web_page
