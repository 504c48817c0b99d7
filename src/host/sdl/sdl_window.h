// The program's window: its size from the settings or the screen, its icon, and full
// screen that works with and without a window manager and comes back to the same window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "host/sdl/sdl_options.h"
#include "host/sdl/window_placement.h"

namespace vornak {

class SdlWindow {
 public:
  static constexpr const char* kTitle = "Devor Vornak";

  // Creates the window, not yet shown; throws SdlUnavailable.
  explicit SdlWindow(const SdlHostOptions& options);

  SDL_Window* get() const { return window_.get(); }

  // Shows the window, in full screen if the settings ask for it. Done once the first picture
  // is in it, so that the window never shows empty.
  void show();
  bool shown() const { return shown_; }

  void toggle_full_screen();
  bool full_screen() const { return placement_.full_screen(); }

  // Follows the window's moves, resizes and maximising; true when that gave the window a
  // new size of its own (not full screen, not maximised, not on its way back).
  bool follow(const SDL_WindowEvent& event);
  // The window's own size, outside full screen and maximising.
  WindowSize normal_size() const { return {placement_.normal().width, placement_.normal().height}; }

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* w) const;
  };

  Placement current() const;
  void enter_full_screen();
  void leave_full_screen();

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  WindowPlacement placement_;
  bool start_full_screen_ = false;
  bool shown_ = false;
  std::int64_t quiet_until_ = 0;  // SDL ticks before which size changes are not the user's
  // Full screen made by covering the screen ourselves: a bare X server has no window
  // manager to ask, and SDL would lay the picture out for a size the window never gets.
  bool covering_ = false;
};

}  // namespace vornak
