// The key translator as the page's keydown and paste handlers call it. Pure functions, so
// they may run while the program is suspended in a wait.
#include <emscripten.h>

#include <cstdint>
#include <string_view>

#include "host/web/web_keys.h"

namespace {

// Packed for the page: character in bits 0-7, the Key in bits 8-15, then flags.
constexpr int kHasEvent = 1 << 16;
constexpr int kPreventDefault = 1 << 17;
constexpr int kFullScreen = 1 << 18;
constexpr int kBell = 1 << 19;

int pack(const vornak::web_keys::KeyDown& k) {
  int packed = 0;
  if (k.event) {
    packed |= kHasEvent | (static_cast<int>(k.event->key) << 8) | k.event->character;
  }
  if (k.prevent_default) packed |= kPreventDefault;
  if (k.full_screen) packed |= kFullScreen;
  if (k.bell) packed |= kBell;
  return packed;
}

}  // namespace

extern "C" {

// `key` and `code` are the event's, NUL-terminated UTF-8; `modifiers` as web_keys packs them.
EMSCRIPTEN_KEEPALIVE int vornak_web_key_down(const char* key, const char* code,
                                             unsigned modifiers) {
  return pack(vornak::web_keys::key_down(std::string_view(key), std::string_view(code), modifiers));
}

// One character of pasted text or of an on-screen keyboard's input, after `previous`.
EMSCRIPTEN_KEEPALIVE int vornak_web_typed_character(int code_point, int previous) {
  return pack(vornak::web_keys::typed_character(static_cast<char32_t>(code_point),
                                                static_cast<char32_t>(previous)));
}
}
