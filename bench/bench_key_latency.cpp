// bench_key_latency: how long a typed key takes to reach the screen, seen from the X server.
//
// The window must be waiting at a prompt. A first "w" (and Backspace after it) finds where
// typed text appears; then each measured press is sent through XTest and the top half of that
// place (the glyph's rows, never the blinking cursor's underline below them) is read back
// until it changes. Backspace takes the letter away again before the next press.
//
// Usage: bench_key_latency --window ID [--presses N]
// Prints "key_ms_median N", "key_ms_p90 N", "key_ms_worst N" and "key_region WxH+X+Y".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The window's pixels in `box`, 0xRRGGBB each.
std::vector<std::uint32_t> grab(Display* display, Window window, Box box) {
  std::vector<std::uint32_t> out;
  XImage* image = XGetImage(display, window, box.x, box.y, static_cast<unsigned>(box.w),
                            static_cast<unsigned>(box.h), AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  out.reserve(static_cast<std::size_t>(box.w) * box.h);
  for (int y = 0; y < box.h; ++y) {
    for (int x = 0; x < box.w; ++x) out.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return out;
}

void tap(Display* display, KeySym key) {
  const KeyCode code = XKeysymToKeycode(display, key);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

void pause_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The bounding box of the pixels that differ between two grabs of the whole window.
std::optional<Box> changed_box(const std::vector<std::uint32_t>& a,
                               const std::vector<std::uint32_t>& b, int width, int height) {
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      if (a[i] == b[i]) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return std::nullopt;
  return Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  Window window = 0;
  int presses = 40;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--window" && i + 1 < argc) {
      window = std::strtoul(argv[++i], nullptr, 0);
    } else if (arg == "--presses" && i + 1 < argc) {
      presses = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_key_latency --window ID [--presses N]\n");
      return 2;
    }
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || window == 0) {
    std::fprintf(stderr, "bench_key_latency: no display or no window\n");
    return 1;
  }
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  const Box whole{0, 0, attributes.width, attributes.height};

  // Where typed text shows: the difference a typed "w" makes, once the letter has surely
  // been drawn; its top half holds only the glyph.
  const auto before = grab(display, window, whole);
  tap(display, XK_w);
  pause_ms(400);
  const auto after = grab(display, window, whole);
  tap(display, XK_BackSpace);
  pause_ms(400);
  const auto found = changed_box(before, after, whole.w, whole.h);
  if (!found) {
    std::fprintf(stderr, "bench_key_latency: a typed key changed nothing in the window\n");
    return 1;
  }
  const Box region{found->x, found->y, found->w, std::max(1, found->h / 2)};

  std::mt19937 random(12345);
  std::vector<double> ms;
  for (int n = 0; n < presses; ++n) {
    pause_ms(60 + static_cast<int>(random() % 90));
    const auto base = grab(display, window, region);
    const KeyCode code = XKeysymToKeycode(display, XK_w);
    const Clock::time_point start = Clock::now();
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XFlush(display);
    bool seen = false;
    while (Clock::now() - start < std::chrono::seconds(2)) {
      if (grab(display, window, region) != base) {
        seen = true;
        break;
      }
    }
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    if (!seen) {
      std::fprintf(stderr, "bench_key_latency: press %d never showed\n", n + 1);
      return 1;
    }
    ms.push_back(took);
    pause_ms(30);
    tap(display, XK_BackSpace);
    // Back to the picture from before, so every press starts from the same prompt.
    const Clock::time_point erase = Clock::now();
    while (grab(display, window, region) != base) {
      if (Clock::now() - erase > std::chrono::seconds(2)) {
        std::fprintf(stderr, "bench_key_latency: Backspace did not take the letter away\n");
        return 1;
      }
      pause_ms(1);
    }
  }
  XCloseDisplay(display);
  std::printf("key_ms_median %.2f\nkey_ms_p90 %.2f\nkey_ms_worst %.2f\n", percentile(ms, 0.5),
              percentile(ms, 0.9), *std::max_element(ms.begin(), ms.end()));
  std::printf("key_region %dx%d+%d+%d\n", region.w, region.h, region.x, region.y);
  return 0;
}
