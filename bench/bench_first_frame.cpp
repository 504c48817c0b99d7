// bench_first_frame: starts a program and measures, from the X server's side, how long it
// takes until its window is mapped and until that window first shows a picture.
//
// Run it on an X server whose root window is white (Xvfb -wr) and without a window manager:
// a freshly mapped window that has drawn nothing shows the white root through it, so the
// first pixel that is not white is the program's first presented frame.
//
// Usage: bench_first_frame [--timeout SECONDS] -- PROGRAM [ARGUMENT]...
// Prints "map_ms N" and "picture_ms N", then ends the program with SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window may go away between the event and the look at it; that is not an error here.
int ignore_x_errors(Display*, XErrorEvent*) {
  return 0;
}

// True when some pixel of `box` of the window is not the white of the root behind it.
bool shows_in(Display* display, Window window, int x, int y, int w, int h) {
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool drawn = false;
  for (int j = 0; j < image->height && !drawn; ++j) {
    for (int i = 0; i < image->width && !drawn; ++i) {
      drawn = (XGetPixel(image, i, j) & 0xFFFFFF) != 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return drawn;
}

// True when the window shows something other than the white of the root behind it. Its
// middle row and column are enough for any first picture (or its black around), and
// reading them costs the X server next to nothing, so the polling does not slow the
// program it measures.
bool shows_picture(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  if (attributes.map_state != IsViewable || attributes.width <= 0) return false;
  const int w = attributes.width, h = attributes.height;
  return shows_in(display, window, 0, h / 2, w, 1) || shows_in(display, window, w / 2, 0, 1, h);
}

void stop(pid_t child) {
  kill(child, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(child, nullptr, WNOHANG) == child) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  double timeout_s = 10;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string_view arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if (arg == "--timeout" && first + 1 < argc) {
      timeout_s = std::atof(argv[++first]);
    } else {
      std::fprintf(stderr, "usage: bench_first_frame [--timeout SECONDS] -- PROGRAM [ARG]...\n");
      return 2;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr, "bench_first_frame: no program given\n");
    return 2;
  }

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bench_first_frame: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_x_errors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (const int error = posix_spawnp(&child, argv[first], nullptr, nullptr, argv + first, environ);
      error != 0) {
    std::fprintf(stderr, "bench_first_frame: cannot start %s: %s\n", argv[first],
                 std::strerror(error));
    return 1;
  }

  std::optional<Window> window;
  std::optional<double> map_ms, picture_ms;
  while (!picture_ms && ms_since(start) < timeout_s * 1000) {
    if (waitpid(child, nullptr, WNOHANG) == child) {
      std::fprintf(stderr, "bench_first_frame: the program ended before showing a picture\n");
      return 1;
    }
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !window) {
        window = event.xmap.window;
        map_ms = ms_since(start);
      }
    }
    if (window && shows_picture(display, *window)) {
      picture_ms = ms_since(start);
      break;
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, window ? 0 : 1);
    if (window) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  stop(child);
  XCloseDisplay(display);
  if (!picture_ms) {
    std::fprintf(stderr, "bench_first_frame: no picture within %.1f s\n", timeout_s);
    return 1;
  }
  std::printf("map_ms %.1f\npicture_ms %.1f\n", *map_ms, *picture_ms);
  return 0;
}
