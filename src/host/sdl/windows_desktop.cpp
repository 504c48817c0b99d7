// The Windows desktop: SDL's own windows driver does all there is (the window's place, full
// screen, its destruction), so these leave everything to SDL.
#include <cstring>

#include "host/sdl/desktop.h"

namespace vornak::desktop {

void choose_video_driver() {}

bool is_display_driver(std::string_view driver) {
  return driver == "windows";
}

std::string display_drivers() {
  return "windows";
}

std::string cannot_open_display() {
  return "cannot open a window";
}

void guard_against_vanished_windows() {}

void watch_for_destruction() {}

bool is_destruction_of(const SDL_Event&, SDL_Window*) {
  return false;
}

bool window_exists(SDL_Window*) {
  return true;
}

void before_destroying(SDL_Window*) {}

std::optional<XKey> key_of(const SDL_Event&) {
  return std::nullopt;
}

bool key_is_down(SDL_Window*, unsigned) {
  return true;
}

bool window_geometry(SDL_Window*, int&, int&, int&, int&) {
  return false;
}

bool manager_does_full_screen(SDL_Window*) {
  return true;
}

}  // namespace vornak::desktop
