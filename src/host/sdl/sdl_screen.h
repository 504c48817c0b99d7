// The picture in the window: scaled to 4:3 (sharp, whole factors or nearest), framed by a
// band of the display's border colour, black beyond, and drawn again only where it changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "host/common/picture/picture_layout.h"
#include "host/common/picture/picture_scaler.h"
#include "host/sdl/sdl_options.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_window.h"
#include "port/host.h"

namespace vornak {

// Draws straight into SDL's software framebuffer of the window (the surface the software
// renderer would draw into), scaling by itself, and sends the display only the pixels that
// changed: a key's effect or a cursor blink costs its cell, whatever the window's size.
class SdlScreen {
 public:
  static constexpr const char* kTitle = SdlWindow::kTitle;

  explicit SdlScreen(const SdlHostOptions& options);  // opens the window; throws SdlUnavailable

  // Shows the frame, with the cursor when `cursor_visible`. The window itself appears with
  // the first picture.
  void show(const Frame& frame, bool cursor_visible);
  // Draws the picture on show again, as it is, if the window needs it (resized, exposed or
  // switched since): for when the program is busy and has no new frame to give.
  void show_again();
  // The window was resized, exposed or switched: the next show() draws everything again.
  void window_changed() { stale_ = true; }
  SdlWindow& window() { return window_; }

 private:
  // What a frame asks to show; the same twice means nothing to do.
  struct Wanted {
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::uint32_t border = 0;
    picture::Rect cursor{};
    std::uint32_t cursor_colour = 0;
    friend bool operator==(const Wanted&, const Wanted&) = default;
  };
  static Wanted wanted(const Frame& frame, bool cursor_visible);
  // Brings picture_ to what `want` asks: the frame's colours with the cursor over them;
  // returns the parts that changed (none when `whole`, which draws everything).
  std::vector<picture::Rect> compose(const Frame& frame, const Wanted& want, bool whole);
  // Lays the picture on show out in `surface` and draws all of it, with the band and black
  // around it.
  void draw_whole(SDL_Surface* surface);
  // Draws `area` of the picture; returns the window pixels it covered.
  SDL_Rect draw(SDL_Surface* surface, picture::Rect area);

  SdlWindow window_;
  ScaleFilter filter_;
  Scaling scaling_;
  PictureScaler scaler_;

  std::vector<std::uint32_t> mapped_;  // the frame in ARGB, without the cursor
  std::uint64_t mapped_version_ = 0;
  bool mapped_valid_ = false;
  std::vector<std::uint32_t> picture_;  // the picture on show, the cursor over it
  std::vector<std::uint32_t> next_;     // the next one, while it is compared
  std::vector<std::uint32_t> staging_;  // for surfaces of another pixel format
  int width_ = 0, height_ = 0;          // of the picture on show

  Wanted on_show_{};
  PictureLayout layout_{};
  std::uint32_t border_ = 0;
  SDL_Surface* surface_ = nullptr;  // drawn last; another one is drawn whole
  bool stale_ = true;
};

}  // namespace vornak
