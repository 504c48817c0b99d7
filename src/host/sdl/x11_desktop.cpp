/*
 * Answers questions about the program's window by asking the X server directly, through the
 * display and window handles SDL hands out. Most functions that take a window first go through
 * x11_info, and on another video driver they return a neutral answer, so SDL's own behaviour
 * stands. Destruction and key events arrive only after watch_for_destruction has turned on SDL's
 * system events. Queries on a window that may be gone depend on guard_against_vanished_windows
 * having installed the error handler, since Xlib's default one ends the process.
 */
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "host/sdl/desktop.h"

namespace vornak::desktop {

namespace {

// Xlib calls its error handler without any context of ours, so the one it replaced is kept
// here, set once when the display opens.
std::atomic<XErrorHandler>& previous_handler() {
  static std::atomic<XErrorHandler> handler{nullptr};
  return handler;
}

int on_x_error(Display* display, XErrorEvent* error) {
  // Requests on a window that was destroyed under us; the destruction itself ends the
  // program as closing the window does.
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  const XErrorHandler previous = previous_handler().load();
  return previous != nullptr ? previous(display, error) : 0;
}

bool x11_info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads the version to learn which layout of the struct the caller was built with, so it
  // must be filled in before the call.
  SDL_VERSION(&info.version);
  // The subsystem test comes last because info.x11 is a union member, meaningful only when X11
  // filled it.
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
         info.subsystem == SDL_SYSWM_X11;
}

// The window named by a window-valued property of `owner`, or 0.
::Window window_property(Display* display, ::Window owner, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window found = 0;
  if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &items,
                         &after, &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32 && items == 1) {
    found = *reinterpret_cast<::Window*>(data);
  }
  // Xlib may allocate data even when the type or format is wrong, so it is freed outside the test.
  if (data != nullptr) XFree(data);
  return found;
}

// The modifier bits that Alt_L and Alt_R set (Mod1 on most keyboards).
unsigned alt_modifiers(Display* display) {
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return Mod1Mask;
  const KeyCode left = XKeysymToKeycode(display, XK_Alt_L);
  const KeyCode right = XKeysymToKeycode(display, XK_Alt_R);
  unsigned mask = 0;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      // The map holds eight rows of max_keypermod keycodes. With four per row, modifier 3 has
      // entries 12 to 15, and its bit, 1 << 3, is Mod1Mask. Unused slots are 0, as is the keycode
      // of an unmapped keysym, so 0 must not match.
      const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
      if (code != 0 && (code == left || code == right)) mask |= 1u << modifier;
    }
  }
  XFreeModifiermap(map);
  return mask != 0 ? mask : Mod1Mask;
}

}  // namespace

void choose_video_driver() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  // Without a runtime directory Wayland cannot be there, and libwayland would say so on
  // stderr; leave it out so a missing display is reported in our one line.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const bool may_have_wayland = runtime != nullptr && *runtime != '\0';
  // SDL tries the names in order, so X11 is preferred even where Wayland may be present.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, may_have_wayland ? "x11,wayland" : "x11");
}

bool is_display_driver(std::string_view driver) {
  return driver == "x11" || driver == "wayland";
}

std::string display_drivers() {
  return "x11 or wayland";
}

std::string cannot_open_display() {
  // The display the user asked for, named.
  const char* display = std::getenv("DISPLAY");
  const bool no_display = display == nullptr || *display == '\0';
  return std::string("cannot open a display (DISPLAY=") + (no_display ? "(unset)" : display) + ")";
}

void guard_against_vanished_windows() {
  const XErrorHandler before = XSetErrorHandler(on_x_error);
  // On a second call the handler replaced is on_x_error itself; storing it would make it call
  // itself without end.
  if (before != on_x_error) previous_handler().store(before);
}

void watch_for_destruction() {
  // There is no current driver until SDL's video is initialised, so an earlier call enables
  // nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0)
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool is_destruction_of(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return false;
  }
  SDL_SysWMinfo info;
  if (!x11_info(window, info)) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  // The window is compared too, since the notice may concern another window.
  return x.type == DestroyNotify && x.xdestroywindow.window == info.info.x11.window;
}

bool window_exists(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11_info(window, info)) return true;
  XWindowAttributes a{};
  // A window that is gone answers BadWindow, which on_x_error lets pass.
  return XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) != 0;
}

// Hiding a window, SDL waits for its UnmapNotify, which the server no longer sends for one already
// destroyed. Putting a made-up one at the head of the queue lets that wait end.
void before_destroying(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11_info(window, info) || window_exists(window)) return;
  XEvent unmapped{};
  unmapped.xunmap.type = UnmapNotify;
  unmapped.xunmap.display = info.info.x11.display;
  unmapped.xunmap.event = info.info.x11.window;
  unmapped.xunmap.window = info.info.x11.window;
  XPutBackEvent(info.info.x11.display, &unmapped);
}

std::optional<XKey> key_of(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  // A copy, because XLookupKeysym takes a pointer to a non-const event.
  XEvent x = event.syswm.msg->msg.x11.event;
  if (x.type != KeyPress && x.type != KeyRelease) return std::nullopt;
  XKey key;
  key.press = x.type == KeyPress;
  key.keycode = x.xkey.keycode;
  // Index 0 is the keysym without Shift, so held modifiers don't change which key is recognised.
  const KeySym sym = XLookupKeysym(&x.xkey, 0);
  key.enter = sym == XK_Return || sym == XK_KP_Enter;
  // alt_modifiers asks the server, so it runs only for a press of Enter.
  if (key.press && key.enter) key.alt_held = (x.xkey.state & alt_modifiers(x.xkey.display)) != 0;
  return key;
}

bool key_is_down(SDL_Window* window, unsigned keycode) {
  SDL_SysWMinfo info;
  if (!x11_info(window, info) || keycode > 255) return true;
  char keys[32] = {};
  XQueryKeymap(info.info.x11.display, keys);
  // The server's 256 keys come as one bit each in 32 bytes: keycode 36 is bit 4 of byte 4.
  return (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
}

bool window_geometry(SDL_Window* window, int& x, int& y, int& width, int& height) {
  SDL_SysWMinfo info;
  if (!x11_info(window, info)) return false;
  Display* display = info.info.x11.display;
  XWindowAttributes a{};
  if (XGetWindowAttributes(display, info.info.x11.window, &a) == 0) return false;
  ::Window child = 0;
  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the window's own origin is translated to root coordinates.
  if (XTranslateCoordinates(display, info.info.x11.window, a.root, 0, 0, &x, &y, &child) == 0) {
    return false;
  }
  width = a.width;
  height = a.height;
  return true;
}

bool manager_does_full_screen(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11_info(window, info)) return true;
  Display* display = info.info.x11.display;
  const ::Window root = DefaultRootWindow(display);
  // EWMH: a window manager keeps a window of its own named on the root and on itself.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const ::Window manager = window_property(display, root, check);
  // A manager that died can leave its property on the root; the named window is then gone or
  // doesn't name itself, and the answer is false.
  if (manager == 0 || window_property(display, manager, check) != manager) return false;

  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  bool found = false;
  long offset = 0;
  for (;;) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, supported, offset, 256, False, XA_ATOM, &type, &format,
                           &items, &after, &data) != Success) {
      break;
    }
    if (data != nullptr && type == XA_ATOM && format == 32) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < items && !found; ++i) found = atoms[i] == full_screen;
    }
    if (data != nullptr) XFree(data);
    if (found || after == 0 || items == 0) break;
    // Offsets count 32-bit units, one per atom, while after counts bytes. With 300 atoms, the
    // first read returns 256 and leaves 176 bytes; the second starts at 256, returns 44 and leaves
    // none.
    offset += static_cast<long>(items);
  }
  return found;
}

}  // namespace vornak::desktop
