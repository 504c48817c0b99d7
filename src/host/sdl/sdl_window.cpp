#include "host/sdl/sdl_window.h"

#include <algorithm>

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
  WindowSize size = options.window  ? *options.window
                    : options.scale ? window_for_scale(*options.scale)
                                    : default_window_size(room);
  size.width = std::max(size.width, smallest.width);
  size.height = std::max(size.height, smallest.height);

  window_.reset(SDL_CreateWindow(
      kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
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
