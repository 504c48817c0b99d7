/*
 * Holds SDL's video and event subsystems for the lifetime of one object, and turns a failed start
 * or an unaccepted driver into an SdlUnavailable with a one-line message.
 */
#include "host/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "host/sdl/desktop.h"

namespace vornak {

std::string sdl_error(std::string_view what) {
  std::string message = std::string(what) + ": " + SDL_GetError();
  std::replace(message.begin(), message.end(), '\n', ' ');
  return message;
}

SdlVideo::SdlVideo() {
  // Read before choose_video_driver() runs, so it reflects only the environment the program was
  // started with; a set variable, even an empty one, skips the driver check below.
  const bool caller_chose = std::getenv("SDL_VIDEODRIVER") != nullptr;
  desktop::choose_video_driver();
  // A program that may sit at a prompt for hours leaves the screen saver alone.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  desktop::guard_against_vanished_windows();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw SdlUnavailable(sdl_error(desktop::cannot_open_display()));
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!caller_chose && (driver == nullptr || !desktop::is_display_driver(driver))) {
    // A constructor that throws never reaches its destructor, so the subsystems started above are
    // released here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw SdlUnavailable(desktop::cannot_open_display() + ": SDL chose the " +
                         (driver ? driver : "no") + " video driver, not " +
                         desktop::display_drivers());
  }
  desktop::watch_for_destruction();
}

SdlVideo::~SdlVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace vornak
