// What the X11 desktop does for the window, asked of the X server where SDL does not say.
// On other video drivers these give SDL's own behaviour.
#pragma once

#include <SDL.h>

namespace vornak::x11_desktop {

// Keeps X errors about a window that is gone (destroyed from outside) from ending the
// program in Xlib's default handler; other errors go where they went before. Lets the X
// server's window events through to the host (SDL_SYSWMEVENT), so it sees the destruction.
void guard_against_vanished_windows();

// True when the event says the X server destroyed `window`.
bool is_destruction_of(const SDL_Event& event, SDL_Window* window);

// True when a window manager switches windows to full screen for us (EWMH
// _NET_WM_STATE_FULLSCREEN); false on a bare X server, where the window must cover the
// screen by itself.
bool manager_does_full_screen(SDL_Window* window);

}  // namespace vornak::x11_desktop
