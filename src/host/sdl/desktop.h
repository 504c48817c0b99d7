// What the desktop does for the window, where SDL does not say. One declaration for every
// system; the build chooses the implementation: host/sdl/x11_desktop.cpp asks the X server
// (on Wayland it gives SDL's own behaviour), host/sdl/windows_desktop.cpp leaves
// everything to SDL.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace vornak::desktop {

// Tells SDL which video drivers to try, unless the user chose one (SDL_VIDEODRIVER).
void choose_video_driver();

// True for a driver that shows windows on a real display (not SDL's offscreen or dummy
// ones, which SDL falls back to when there is none).
bool is_display_driver(std::string_view driver);
// Those drivers' names, for a message ("x11 or wayland").
std::string display_drivers();

// The start of the line that says no display could be opened.
std::string cannot_open_display();

// Keeps X errors about a window that is gone (destroyed from outside) from ending the
// program in Xlib's default handler; other errors go where they went before. Called before
// SDL opens the display: SDL chains its own handler to the one it finds and puts that one
// back before it closes its connections, whose last errors then still come here.
void guard_against_vanished_windows();

// Lets the X server's window events through to the host (SDL_SYSWMEVENT), so that it sees
// its window destroyed. Called once SDL has chosen its video driver.
void watch_for_destruction();

// True when the event says the X server destroyed `window`.
bool is_destruction_of(const SDL_Event& event, SDL_Window* window);

// True while the X server still has `window`; true on other drivers. A window destroyed
// from outside is gone before its DestroyNotify reaches the host.
bool window_exists(SDL_Window* window);

// Called just before SDL_DestroyWindow. SDL unmaps a window it destroys and waits for the X
// server to say so, which it never does for a window that is already gone: for such a
// window the word SDL waits for is put in its queue at once.
void before_destroying(SDL_Window* window);

// A key going down or up, as the X server sent it (SDL_SYSWMEVENT, just before SDL's own
// event for it). SDL's modifier state can lag behind a fast burst of keys: when the window
// gets its focus back it re-reads the keyboard as it is by then, before the keys still
// queued from earlier; the X event carries the modifiers as they were when the key went.
struct XKey {
  bool press = false;
  unsigned keycode = 0;
  bool enter = false;     // Return or the keypad's Enter
  bool alt_held = false;  // (for Enter) an Alt key was down as it went
};
std::optional<XKey> key_of(const SDL_Event& event);

// True when the key is down on the keyboard now; true on other drivers.
bool key_is_down(SDL_Window* window, unsigned keycode);

// The window's place on the screen and its size, as the X server has them; false on other
// drivers.
bool window_geometry(SDL_Window* window, int& x, int& y, int& width, int& height);

// True when a window manager switches windows to full screen for us (EWMH
// _NET_WM_STATE_FULLSCREEN); false on a bare X server, where the window must cover the
// screen by itself.
bool manager_does_full_screen(SDL_Window* window);

}  // namespace vornak::desktop
