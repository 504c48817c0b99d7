#include "host/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/common/picture/picture_layout.h"
#include "host/sdl/desktop.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/window_icon.h"

namespace vornak {

namespace {

std::int64_t milliseconds() {
  return static_cast<std::int64_t>(SDL_GetTicks64());
}

void set_icon(SDL_Window* window) {
  const WindowIcon icon = window_icon();
  // SDL copies the pixels; the surface only lends them.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

struct LargestScreen {
  int index = 0;
  WindowSize usable;  // 0 x 0 when SDL cannot tell
};

// The screen whose usable area is the largest.
LargestScreen largest_screen() {
  LargestScreen largest;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) != 0) continue;
    if (static_cast<long long>(r.w) * r.h >
        static_cast<long long>(largest.usable.width) * largest.usable.height) {
      largest = {i, {r.w, r.h}};
    }
  }
  return largest;
}

std::string size_text(WindowSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// A window larger than any screen would sit partly off it and take memory for pixels no
// one sees: it is made to fit, with one line saying so.
WindowSize fitted_window(WindowSize asked, WindowSize largest) {
  const WindowSize size = fit_window(asked, largest);
  if (size != asked) {
    std::fprintf(stderr,
                 "vornak: a %s window is more than the largest screen shows (%s); it is %s\n",
                 size_text(asked).c_str(), size_text(largest).c_str(), size_text(size).c_str());
  }
  return size;
}

WindowSize fitted_scale(int asked, WindowSize largest) {
  const int scale = fit_scale(asked, largest);
  const WindowSize size = fit_window(window_for_scale(scale), largest);
  if (size != window_for_scale(asked)) {
    std::fprintf(stderr,
                 "vornak: scale %d is more than the largest screen shows (%s); the window is "
                 "scale %d, %s\n",
                 asked, size_text(largest).c_str(), scale, size_text(size).c_str());
  }
  return size;
}

}  // namespace

void SdlWindow::WindowDeleter::operator()(SDL_Window* w) const {
  // A window destroyed from outside must not leave SDL waiting for it for ever.
  desktop::before_destroying(w);
  SDL_DestroyWindow(w);
}

SdlWindow::SdlWindow(const SdlHostOptions& options) : start_full_screen_(options.full_screen) {
  // SDL's own framebuffer in memory, put on the display with shared memory: next to no
  // CPU when nothing changes, where a GL renderer keeps a core busy for the same picture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A window that may sit at a prompt for hours is no game: the desktop composites it.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
  const WindowSize room{usable.w, usable.h};
  const WindowSize smallest = minimum_window_size(room);
  const LargestScreen largest = largest_screen();
  WindowSize size = default_window_size(room);
  if (options.window) size = fitted_window(*options.window, largest.usable);
  if (!options.window && options.scale) size = fitted_scale(*options.scale, largest.usable);
  size.width = std::max(size.width, smallest.width);
  size.height = std::max(size.height, smallest.height);
  // On the first screen as ever, unless it is too small for the window and another is not.
  const bool fits_first = size.width <= room.width && size.height <= room.height;
  const int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(fits_first ? 0 : largest.index);

  window_.reset(
      SDL_CreateWindow(kTitle, centred, centred, size.width, size.height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throw SdlUnavailable(sdl_error("cannot open a window"));
  SDL_SetWindowMinimumSize(window_.get(), smallest.width, smallest.height);
  set_icon(window_.get());
  if (SDL_GetWindowSurface(window_.get()) == nullptr) {
    // Drivers without a framebuffer of their own (Wayland) get one through a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    if (SDL_GetWindowSurface(window_.get()) == nullptr) {
      throw SdlUnavailable(sdl_error("cannot draw in the window"));
    }
  }
}

Placement SdlWindow::current() const {
  Placement p;
  // On a bare X server SDL can miss a move (one to where it never saw the window), so
  // the X server says where the window is when it can.
  if (!desktop::window_geometry(window_.get(), p.x, p.y, p.width, p.height)) {
    SDL_GetWindowPosition(window_.get(), &p.x, &p.y);
    SDL_GetWindowSize(window_.get(), &p.width, &p.height);
  }
  p.maximised = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED) != 0;
  return p;
}

void SdlWindow::show() {
  if (shown_) return;
  // SDL maps the window and waits to hear that it is mapped, which a window destroyed from
  // outside never is; the destruction, still on its way, ends the program.
  if (!desktop::window_exists(window_.get())) return;
  placement_.observe(current(), milliseconds());
  if (start_full_screen_) enter_full_screen();
  SDL_ShowWindow(window_.get());
  shown_ = true;
  // The window manager may still place and size the window as it maps it.
  quiet_until_ = milliseconds() + WindowPlacement::kSettleMilliseconds;
}

void SdlWindow::toggle_full_screen() {
  const bool full =
      placement_.full_screen() || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  if (full) {
    leave_full_screen();
  } else {
    enter_full_screen();
  }
}

void SdlWindow::enter_full_screen() {
  SDL_Window* w = window_.get();
  placement_.enter(current(), milliseconds());
  covering_ = !desktop::manager_does_full_screen(w);
  if (covering_) {
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &screen) == 0) {
      SDL_SetWindowPosition(w, screen.x, screen.y);
      SDL_SetWindowSize(w, screen.w, screen.h);
    }
    SDL_RaiseWindow(w);
  } else {
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  SDL_ShowCursor(SDL_DISABLE);
}

void SdlWindow::leave_full_screen() {
  SDL_Window* w = window_.get();
  const Placement back = placement_.leave(milliseconds());
  if (!covering_) SDL_SetWindowFullscreen(w, 0);
  covering_ = false;
  // Its own size and place first, so that a window manager also keeps them as the size to
  // come back to from maximising; then maximised again if it was.
  SDL_SetWindowSize(w, back.width, back.height);
  SDL_SetWindowPosition(w, back.x, back.y);
  if (back.maximised) SDL_MaximizeWindow(w);
  SDL_ShowCursor(SDL_ENABLE);
}

bool SdlWindow::follow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      break;
    default:
      return false;
  }
  if (!shown_) return false;
  const WindowSize before = normal_size();
  const std::int64_t ms = milliseconds();
  placement_.observe(current(), ms);
  return event.event == SDL_WINDOWEVENT_SIZE_CHANGED && ms >= quiet_until_ &&
         normal_size() != before;
}

}  // namespace vornak
