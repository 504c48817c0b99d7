#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace vornak {

namespace {

// SDL's messages on one line, as the error report wants them.
std::string sdl_error(std::string_view what) {
  std::string message = std::string(what) + ": " + SDL_GetError();
  std::replace(message.begin(), message.end(), '\n', ' ');
  return message;
}

bool is_real_display_driver(std::string_view driver) {
  return driver == "x11" || driver == "wayland";
}

// 960 x 720 unless the desktop is smaller; always 4:3.
void initial_window_size(int& width, int& height) {
  width = 960, height = 720;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  for (int w : {960, 800, 640}) {
    width = w, height = w * 3 / 4;
    if (w <= usable.w && height <= usable.h) return;
  }
}

}  // namespace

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
}

SdlVideo::~SdlVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SdlScreen::SdlScreen() {
  // SDL's own framebuffer in memory, put on the display with shared memory: next to no
  // CPU when nothing changes, where a GL renderer keeps a core busy for the same picture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A window that may sit at a prompt for hours is no game: the desktop composites it.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

  int width = 0, height = 0;
  initial_window_size(width, height);
  window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN));
  if (!window_) throw SdlUnavailable(sdl_error("cannot open a window"));
  SDL_SetWindowMinimumSize(window_.get(), 320, 240);
  if (SDL_GetWindowSurface(window_.get()) == nullptr) {
    // Drivers without a framebuffer of their own (Wayland) get one through a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    if (SDL_GetWindowSurface(window_.get()) == nullptr) {
      throw SdlUnavailable(sdl_error("cannot draw in the window"));
    }
  }
}

SdlScreen::~SdlScreen() = default;

SdlScreen::Shown SdlScreen::wanted(const Frame& frame, bool cursor_visible) {
  Shown s{frame.mode, frame.width, frame.height, frame.version, {}, 0};
  if (cursor_visible) {
    s.cursor = sdl_picture::cursor_rectangle(frame.cursor, frame.width, frame.height);
    s.cursor_colour = sdl_picture::argb(frame.colours[frame.cursor.attribute & 15]);
  }
  return s;
}

bool SdlScreen::differs(const Frame& frame, bool cursor_visible) const {
  const Shown w = wanted(frame, cursor_visible);
  return stale_ || w.mode != shown_.mode || w.width != shown_.width || w.height != shown_.height ||
         w.version != shown_.version || w.cursor != shown_.cursor ||
         w.cursor_colour != shown_.cursor_colour;
}

void SdlScreen::show(const Frame& frame, bool cursor_visible) {
  if (!differs(frame, cursor_visible)) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) return;

  const Shown before = shown_;
  shown_ = wanted(frame, cursor_visible);
  const bool picture_changed = stale_ || shown_.mode != before.mode ||
                               shown_.width != before.width || shown_.height != before.height ||
                               shown_.version != before.version;
  stale_ = false;
  const sdl_picture::Rect place = sdl_picture::picture_rectangle(surface->w, surface->h);
  const sdl_picture::Rect whole{0, 0, frame.width, frame.height};

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (picture_changed) {
    mapped_.resize(static_cast<std::size_t>(frame.width) * frame.height);
    sdl_picture::map_pixels(frame.pixels, frame.colours, mapped_);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    draw(surface, place, whole);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_.get());
    return;
  }
  // Only the cursor blinked or moved: redraw its old and its new cell.
  std::array<SDL_Rect, 2> changed{draw(surface, place, before.cursor),
                                  draw(surface, place, shown_.cursor)};
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  std::array<SDL_Rect, 2> update{};
  int n = 0;
  for (const SDL_Rect& r : changed) {
    if (r.w > 0 && r.h > 0) update[n++] = r;
  }
  if (n > 0) SDL_UpdateWindowSurfaceRects(window_.get(), update.data(), n);
}

SDL_Rect SdlScreen::draw(SDL_Surface* surface, sdl_picture::Rect place, sdl_picture::Rect area) {
  const int width = shown_.width, height = shown_.height;
  if (area.w <= 0 || area.h <= 0 || width <= 0 || height <= 0 || place.w <= 0 || place.h <= 0) {
    return {};
  }
  const sdl_picture::Span xs = sdl_picture::shown_span(area.x, area.x + area.w, width, place.w);
  const sdl_picture::Span ys = sdl_picture::shown_span(area.y, area.y + area.h, height, place.h);
  const int out_w = xs.last - xs.first;
  if (out_w <= 0 || ys.last <= ys.first) return {};
  columns_.resize(static_cast<std::size_t>(out_w));
  for (int k = 0; k < out_w; ++k) {
    columns_[k] = sdl_picture::source_pixel(xs.first + k, width, place.w);
  }
  row_.resize(static_cast<std::size_t>(out_w));

  const sdl_picture::Rect& c = shown_.cursor;
  const bool direct = surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                      surface->format->format == SDL_PIXELFORMAT_RGB888;
  int built_for = -1;
  for (int k = ys.first; k < ys.last; ++k) {
    const int y = sdl_picture::source_pixel(k, height, place.h);
    if (y != built_for) {
      const std::uint32_t* source = mapped_.data() + static_cast<std::size_t>(y) * width;
      for (int i = 0; i < out_w; ++i) row_[i] = source[columns_[i]];
      if (c.w > 0 && y >= c.y && y < c.y + c.h) {
        for (int i = 0; i < out_w; ++i) {
          if (columns_[i] >= c.x && columns_[i] < c.x + c.w) row_[i] = shown_.cursor_colour;
        }
      }
      built_for = y;
    }
    auto* out = static_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(place.y + k) * surface->pitch +
                static_cast<std::ptrdiff_t>(place.x + xs.first) * surface->format->BytesPerPixel;
    if (direct) {
      std::memcpy(out, row_.data(), row_.size() * sizeof(std::uint32_t));
    } else {
      SDL_ConvertPixels(out_w, 1, SDL_PIXELFORMAT_ARGB8888, row_.data(), out_w * 4,
                        surface->format->format, out, surface->pitch);
    }
  }
  return {place.x + xs.first, place.y + ys.first, out_w, ys.last - ys.first};
}

void SdlScreen::toggle_full_screen() {
  SDL_Window* w = window_.get();
  if ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_GetWindowSize(w, &windowed_w_, &windowed_h_);
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(SDL_DISABLE);
  } else {
    SDL_SetWindowFullscreen(w, 0);
    // Back to the window's own size, even where no window manager took part in the
    // switch and SDL's idea of the size went astray.
    SDL_SetWindowSize(w, windowed_w_, windowed_h_);
    SDL_ShowCursor(SDL_ENABLE);
  }
  stale_ = true;
}

}  // namespace vornak
