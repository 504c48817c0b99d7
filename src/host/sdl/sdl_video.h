// SDL's video and event subsystems on a real display, and how their failures are told.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vornak {

// SDL could not give us a display or a window; the message names the cause in one line.
struct SdlUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// SDL's last error after `what`, on one line, as the error report wants it.
std::string sdl_error(std::string_view what);

// Unless the caller chose a driver with SDL_VIDEODRIVER, only x11 and wayland are accepted:
// SDL would otherwise fall back to an invisible offscreen window without a word.
class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace vornak
