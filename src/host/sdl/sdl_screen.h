// The window: the picture scaled to 4:3 with crisp pixels, letterboxed in black, and the
// full-screen toggle.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl_picture.h"

namespace vornak {

// SDL could not give us a display or a window; the message names the cause in one line.
struct SdlUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// SDL's video and event subsystems, on a real display. Unless the caller chose a driver
// with SDL_VIDEODRIVER, only x11 and wayland are accepted: SDL would otherwise fall back to
// an invisible offscreen window without a word.
class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

// Draws straight into SDL's software framebuffer of the window (the surface the software
// renderer would draw into), scaling by itself. That lets a cursor blink send only the
// cursor's few pixels to the display instead of the whole window.
class SdlScreen {
 public:
  static constexpr const char* kTitle = "Devor Vornak";

  SdlScreen();  // opens the window; throws SdlUnavailable
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // True when show() would change what the window shows.
  bool differs(const Frame& frame, bool cursor_visible) const;
  // Shows the frame, with the cursor when `cursor_visible`. Maps the attributes again only
  // when the picture changed; a blink redraws just the cursor's cell.
  void show(const Frame& frame, bool cursor_visible);
  // The window was resized, exposed or switched: the next show() draws everything again.
  void window_changed() { stale_ = true; }
  void toggle_full_screen();

 private:
  struct Shown {
    int mode = -1, width = 0, height = 0;
    std::uint64_t version = 0;
    sdl_picture::Rect cursor{};
    std::uint32_t cursor_colour = 0;
  };
  struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };

  static Shown wanted(const Frame& frame, bool cursor_visible);
  // Draws the picture pixels of `area` (with the cursor over them) scaled into `place` on
  // the window surface; returns the window pixels it covered.
  SDL_Rect draw(SDL_Surface* surface, sdl_picture::Rect place, sdl_picture::Rect area);

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::vector<std::uint32_t> mapped_;  // the picture in ARGB, without the cursor
  std::vector<std::uint32_t> row_;     // one window row being built
  std::vector<int> columns_;           // picture column of each window column
  Shown shown_;
  bool stale_ = true;
  int windowed_w_ = 0, windowed_h_ = 0;  // the window's size before full screen
};

}  // namespace vornak
