#include "host/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "host/sdl/x11_desktop.h"

namespace vornak {

namespace {

bool is_real_display_driver(std::string_view driver) {
  return driver == "x11" || driver == "wayland";
}

}  // namespace

std::string sdl_error(std::string_view what) {
  std::string message = std::string(what) + ": " + SDL_GetError();
  std::replace(message.begin(), message.end(), '\n', ' ');
  return message;
}

SdlVideo::SdlVideo() {
  const bool caller_chose = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!caller_chose) {
    // Without a runtime directory Wayland cannot be there, and libwayland would say so
    // on stderr; leave it out so a missing display is reported in our one line.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool may_have_wayland = runtime != nullptr && *runtime != '\0';
    SDL_SetHint(SDL_HINT_VIDEODRIVER, may_have_wayland ? "x11,wayland" : "x11");
  }
  // A program that may sit at a prompt for hours leaves the screen saver alone.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  x11_desktop::guard_against_vanished_windows();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const char* display = std::getenv("DISPLAY");
    const bool no_display = display == nullptr || *display == '\0';
    throw SdlUnavailable(sdl_error(no_display ? "cannot open a display (DISPLAY is not set)"
                                              : "cannot open a display"));
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!caller_chose && (driver == nullptr || !is_real_display_driver(driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw SdlUnavailable(std::string("cannot open a display: SDL chose the ") +
                         (driver ? driver : "no") + " video driver, not x11 or wayland");
  }
  x11_desktop::watch_for_destruction();
}

SdlVideo::~SdlVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace vornak
