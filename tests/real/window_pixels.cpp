// window_pixels: proves what a real vornak window shows against vornak-replay's shots,
// pixel by pixel, at any window size.
//
//   window_pixels show WINDOW SHOT.png [--whole] [--cursor ROW COLUMN] [--timeout SECONDS]
//                 [--save DIR] [--keep FILE]
//     Waits until the window shows the shot as the window's layout puts it: the 4:3 picture
//     with a band of the border colour around it (2.5 % of the picture's height; the mode's
//     background colour in 320 x 200, else black) and black beyond. Each window pixel of
//     the picture must be the shot filtered by area: the share of each picture pixel it
//     covers (to 3 levels of rounding). With --whole the picture must be a whole multiple of
//     the shot and every pixel exact. The cursor's cell (ROW, COLUMN) may show anything.
//     Prints where the picture is and how it is scaled; on failure, what differs, and with
//     --save the window and the expected picture as PNG files; with --keep, the window as
//     it matched.
//   window_pixels icon WINDOW ICON.png
//     The window's _NET_WM_ICON must be the PNG's pixels exactly.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  // Filled only when read_png takes the palette path; for any other PNG it stays 0, which is
  // black.
  std::uint32_t colour0 = 0;          // a paletted PNG's colour 0
  // There is no range check, so x and y must lie inside the image. The cast comes first so that
  // the row offset is computed in size_t and not in int.
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a PNG through libpng's simplified API. With rgba set, the palette path is skipped and
// alpha goes into the top byte, giving 0xAARRGGBB, the form icon() compares; otherwise the top
// byte is 0. Returns false if the file cannot be opened or decoded.
bool read_png(const char* path, Image& out, bool rgba = false) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path) == 0) return false;
  const bool paletted = !rgba && (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  if (paletted) {
    // The format has to be chosen before the buffers are made, because PNG_IMAGE_SIZE works from
    // it: one byte a pixel for a colour-mapped image, three or four for the others.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<png_byte> index(PNG_IMAGE_SIZE(image));
    std::vector<png_byte> map(PNG_IMAGE_COLORMAP_SIZE(image));
    if (png_image_finish_read(&image, nullptr, index.data(), 0, map.data()) == 0) return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(index.size());
    // The map holds three bytes an entry, red first, so entry 5 starts at byte 15.
    const auto colour = [&](int i) {
      return (std::uint32_t{map[3 * i]} << 16) | (std::uint32_t{map[3 * i + 1]} << 8) |
             map[3 * i + 2];
    };
    for (std::size_t i = 0; i < index.size(); ++i) out.pixels[i] = colour(index[i]);
    out.colour0 = colour(0);
    return true;
  }
  image.format = rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return false;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  const int n = rgba ? 4 : 3;
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const png_byte* p = &bytes[i * n];
    out.pixels[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    if (rgba) out.pixels[i] |= std::uint32_t{p[3]} << 24;
  }
  return true;
}

// Writes the low 24 bits of each pixel as RGB; a top byte, if there is one, is dropped.
void write_png(const std::string& path, const Image& img) {
  std::vector<png_byte> bytes(img.pixels.size() * 3);
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    bytes[3 * i] = static_cast<png_byte>(img.pixels[i] >> 16);
    bytes[3 * i + 1] = static_cast<png_byte>(img.pixels[i] >> 8);
    bytes[3 * i + 2] = static_cast<png_byte>(img.pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(img.width);
  image.height = static_cast<png_uint_32>(img.height);
  image.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr);
}

// Copies the window's present contents into out. Returns false, with out untouched, while the
// window is not viewable or gives no image; show() then tries again, and still has the last
// picture it did get.
bool grab(Display* display, Window window, Image& out) {
  XWindowAttributes a{};
  // XGetImage on an unmapped window raises an X protocol error, and Xlib's default handler ends
  // the process on that, so the map state is checked first.
  if (XGetWindowAttributes(display, window, &a) == 0 || a.map_state != IsViewable) return false;
  XImage* x = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                        static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (x == nullptr) return false;
  out.width = a.width;
  out.height = a.height;
  out.pixels.resize(static_cast<std::size_t>(a.width) * a.height);
  for (int y = 0; y < a.height; ++y) {
    // Rows lie bytes_per_line apart, which may be more than the width needs, so each row's start
    // is computed from that and not from the width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(x->data + y * x->bytes_per_line);
    for (int i = 0; i < a.width; ++i) {
      // At 32 bits a pixel the row is read directly, which spares a call for each pixel. The mask
      // removes the unused top byte, which would otherwise count when a pixel is set against
      // 0xRRGGBB.
      out.pixels[static_cast<std::size_t>(y) * a.width + i] =
          x->bits_per_pixel == 32 ? row[i] & 0xFFFFFF : XGetPixel(x, i, y) & 0xFFFFFF;
    }
  }
  XDestroyImage(x);
  return true;
}

// The layout the window promises: the largest 4:3 picture that fits with its band.
struct Layout {
  // x and y are the picture's top left corner inside the window, without the band; the band lies
  // outside w and h.
  int x = 0, y = 0, w = 0, h = 0, band = 0;
};
// One fortieth is the 2.5 % of the layout: a height of 400 gives 10, and 460 gives 11.5, rounded
// up to 12.
int band_of(int h) {
  return static_cast<int>(std::lround(h / 40.0 + 1e-9));
}
// Tries heights from the window's own downwards, so the first that fits is the largest. For 640 x
// 480, height 459 needs 459 + 2 * 11 = 481 rows and fails; 458 needs exactly 480, and its width of
// 611 with the band takes 633 columns, so the picture is 611 x 458 at 14,11.
Layout layout_for(int window_w, int window_h) {
  for (int h = window_h; h > 0; --h) {
    const int w = static_cast<int>(std::lround(h * 4.0 / 3.0));
    const int b = band_of(h);
    if (w + 2 * b <= window_w && h + 2 * b <= window_h) {
      // The division rounds down, so an odd pixel left over goes to the right or the bottom.
      return {(window_w - w) / 2, (window_h - h) / 2, w, h, b};
    }
  }
  return {};
}

// Each window pixel's share of each picture pixel along one axis.
std::vector<std::vector<std::pair<int, double>>> area_weights(int source, int shown) {
  std::vector<std::vector<std::pair<int, double>>> out(static_cast<std::size_t>(shown));
  for (int k = 0; k < shown; ++k) {
    // Window pixel k covers the stretch from a to b, measured in picture pixels. With 2 picture
    // pixels shown on 3, pixel 1 covers 0.667 to 1.333 and so takes half of each.
    const double a = static_cast<double>(k) * source / shown, b = (k + 1.0) * source / shown;
    for (int i = static_cast<int>(std::floor(a));
         i < std::min(source, static_cast<int>(std::ceil(b))); ++i) {
      // The overlap of the stretch with picture pixel i. Overlaps that are mere floating-point
      // noise are dropped, and the factor shown / source makes the weights of one window pixel add
      // up to 1.
      const double w = std::min(b, i + 1.0) - std::max(a, static_cast<double>(i));
      if (w > 1e-9) out[k].push_back({i, w * shown / source});
    }
  }
  return out;
}

// Builds the whole window in layers: black everywhere, then the border colour over the band and
// the picture's place, then the picture on top. The order matters, since the border rectangle is
// filled right across.
Image expected_window(const Image& shot, int window_w, int window_h, const Layout& l,
                      std::uint32_t border) {
  Image e{window_w, window_h,
          std::vector<std::uint32_t>(static_cast<std::size_t>(window_w) * window_h, 0)};
  for (int y = std::max(0, l.y - l.band); y < std::min(window_h, l.y + l.h + l.band); ++y) {
    for (int x = std::max(0, l.x - l.band); x < std::min(window_w, l.x + l.w + l.band); ++x) {
      e.pixels[static_cast<std::size_t>(y) * window_w + x] = border;
    }
  }
  // The area filter separates by axis: the share a window pixel has of picture pixel (i, j) is wx
  // * wy, so one list for each column and one for each row are enough.
  const auto xs = area_weights(shot.width, l.w), ys = area_weights(shot.height, l.h);
  for (int y = 0; y < l.h; ++y) {
    for (int x = 0; x < l.w; ++x) {
      double c[3] = {0, 0, 0};
      for (const auto& [j, wy] : ys[y]) {
        for (const auto& [i, wx] : xs[x]) {
          const std::uint32_t p = shot.at(i, j);
          for (int ch = 0; ch < 3; ++ch) c[ch] += wx * wy * ((p >> (16 - 8 * ch)) & 0xFF);
        }
      }
      std::uint32_t v = 0;
      for (int ch = 0; ch < 3; ++ch)
        v |= static_cast<std::uint32_t>(std::lround(c[ch])) << (16 - 8 * ch);
      e.pixels[static_cast<std::size_t>(l.y + y) * window_w + l.x + x] = v;
    }
  }
  return e;
}

// The box starts inside out, so the first differing pixel sets all four of its sides. It means
// something only when count is above 0.
struct Difference {
  long count = 0;
  int worst = 0;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

// Both images must have the same size. The skipped rectangle excludes its right and bottom edges,
// so four zeros skip nothing.
Difference compare(const Image& got, const Image& want, const Layout& l, bool whole, int skip_x0,
                   int skip_y0, int skip_x1, int skip_y1) {
  Difference d;
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      if (x >= skip_x0 && x < skip_x1 && y >= skip_y0 && y < skip_y1) continue;
      const std::uint32_t a = got.at(x, y), b = want.at(x, y);
      const bool in_picture = x >= l.x && x < l.x + l.w && y >= l.y && y < l.y + l.h;
      int off = 0;
      for (int ch = 0; ch < 3; ++ch) {
        off = std::max(off, std::abs(static_cast<int>((a >> (8 * ch)) & 0xFF) -
                                     static_cast<int>((b >> (8 * ch)) & 0xFF)));
      }
      // Only the filtered picture gets room for rounding. The band and the black beyond it must
      // match exactly even without --whole.
      const int allowed = in_picture && !whole ? 3 : 0;
      if (off <= allowed) continue;
      ++d.count;
      d.worst = std::max(d.worst, off);
      d.x0 = std::min(d.x0, x), d.y0 = std::min(d.y0, y);
      d.x1 = std::max(d.x1, x), d.y1 = std::max(d.y1, y);
    }
  }
  return d;
}

// Compares about every 100 ms until a match or the deadline. Returns 0 on a match, 1 if the window
// never matched or could not be read, and 2 if the shot cannot be read.
int show(Display* display, Window window, int argc, char** argv) {
  Image shot;
  if (!read_png(argv[3], shot)) {
    std::fprintf(stderr, "window_pixels: cannot read %s\n", argv[3]);
    return 2;
  }
  bool whole = false;
  int cursor_row = 0, cursor_column = 0;
  double timeout = 30;
  std::string save, keep;
  for (int i = 4; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--whole") {
      whole = true;
    } else if (a == "--cursor" && i + 2 < argc) {
      cursor_row = std::atoi(argv[++i]);
      cursor_column = std::atoi(argv[++i]);
    } else if (a == "--timeout" && i + 1 < argc) {
      timeout = std::atof(argv[++i]);
    } else if (a == "--save" && i + 1 < argc) {
      save = argv[++i];
    } else if (a == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    }
  }
  // In 320 x 200 the border is the background colour, which is colour 0 of the mode.
  const std::uint32_t border = shot.width == 320 ? shot.colour0 : 0;
  // The deadline is tested after an attempt, so even a timeout of 0 gives one comparison. A steady
  // clock keeps the wait right if the system time is changed.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  // These outlive the loop because the failure report and --save use the last comparison made.
  Image got, want;
  Layout l;
  Difference d;
  bool compared = false;
  for (;;) {
    if (grab(display, window, got)) {
      const Layout now = layout_for(got.width, got.height);
      // Filtering the shot is the costly step, so the expected window is built again only when the
      // window's size has changed.
      if (!compared || now.w != l.w || now.h != l.h || got.width != want.width ||
          got.height != want.height) {
        l = now;
        want = expected_window(shot, got.width, got.height, l, border);
      }
      compared = true;
      // The cursor's cell in window pixels, a pixel wider all round for its blended edges.
      int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
      // Rows and columns count from 1, so the initial 0 means no cursor was given and leaves the
      // skipped rectangle empty.
      if (cursor_row > 0) {
        const int cell_h = shot.height <= 200 ? 8 : 16;
        sx0 = l.x + (cursor_column - 1) * 8 * l.w / shot.width - 1;
        // The 2 covers the fraction the division cuts off and the extra pixel. For column 1 of a
        // 640-wide shot shown 611 wide at x 14, 8 * 611 / 640 gives 7, so x 13 up to 22 is
        // skipped.
        sx1 = l.x + cursor_column * 8 * l.w / shot.width + 2;
        sy0 = l.y + (cursor_row - 1) * cell_h * l.h / shot.height - 1;
        sy1 = l.y + cursor_row * cell_h * l.h / shot.height + 2;
      }
      // Under --whole a wrong scale keeps the loop waiting even if no pixel differs, since the
      // window may still change its size.
      const bool whole_ok = !whole || (l.w % shot.width == 0 && l.h % shot.height == 0);
      d = compare(got, want, l, whole, sx0, sy0, sx1, sy1);
      if (d.count == 0 && whole_ok) {
        std::printf("window %dx%d: picture %dx%d at %d,%d (%.4g x %.4g of %dx%d), band %d\n",
                    got.width, got.height, l.w, l.h, l.x, l.y, double(l.w) / shot.width,
                    double(l.h) / shot.height, shot.width, shot.height, l.band);
        if (!keep.empty()) write_png(keep, got);
        return 0;
      }
    }
    if (std::chrono::steady_clock::now() > until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!compared) {
    std::fprintf(stderr, "window_pixels: the window cannot be read\n");
    return 1;
  }
  std::fprintf(stderr,
               "window_pixels: window %dx%d, picture %dx%d at %d,%d, band %d: %ld pixels differ "
               "(by up to %d levels) within x %d..%d, y %d..%d%s\n",
               got.width, got.height, l.w, l.h, l.x, l.y, l.band, d.count, d.worst, d.x0, d.x1,
               d.y0, d.y1,
               whole && (l.w % shot.width || l.h % shot.height) ? "; not a whole multiple" : "");
  if (!save.empty()) {
    write_png(save + "/window.png", got);
    write_png(save + "/expected.png", want);
  }
  return 1;
}

// Checks once, without waiting. Returns 0 if the icon matches, 1 if it is absent or differs, and 2
// if the PNG cannot be read.
int icon(Display* display, Window window, const char* path) {
  Image want;
  if (!read_png(path, want, true)) {
    std::fprintf(stderr, "window_pixels: cannot read %s\n", path);
    return 2;
  }
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  // The length is counted in 32-bit units, so up to 4 MB is fetched. False leaves the property on
  // the window.
  if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                         &items, &after, &data) != Success ||
      data == nullptr || items < 2) {
    std::fprintf(stderr, "window_pixels: the window has no icon\n");
    return 1;
  }
  // 32-bit items come as longs: width, height, then ARGB pixels.
  const auto* v = reinterpret_cast<const unsigned long*>(data);
  const int w = static_cast<int>(v[0]), h = static_cast<int>(v[1]);
  int wrong = 0;
  // The last test runs only when both sizes agree, and makes sure that the loop below stays within
  // the items received.
  if (w != want.width || h != want.height || items < 2 + static_cast<unsigned long>(w) * h) {
    std::fprintf(stderr, "window_pixels: the icon is %dx%d, not %dx%d\n", w, h, want.width,
                 want.height);
    XFree(data);
    return 1;
  }
  for (int i = 0; i < w * h; ++i) {
    // A long may have 64 bits; the pixel is in the low 32.
    const std::uint32_t p = static_cast<std::uint32_t>(v[2 + i]);
    // Fully transparent pixels carry no colour worth comparing.
    const bool clear = (p >> 24) == 0 && (want.pixels[i] >> 24) == 0;
    if (!clear && p != want.pixels[i]) ++wrong;
  }
  XFree(data);
  if (wrong != 0) {
    std::fprintf(stderr, "window_pixels: %d of the icon's %d pixels differ\n", wrong, w * h);
    return 1;
  }
  std::printf("icon %dx%d, as %s\n", w, h, path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: window_pixels show WINDOW SHOT.png [options] | icon WINDOW ICON.png\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_pixels: cannot open the display\n");
    return 2;
  }
  // Base 0 accepts the window's number in decimal or, with 0x in front, in hexadecimal.
  const Window window = std::strtoul(argv[2], nullptr, 0);
  const std::string_view command = argv[1];
  // 1 stands for a check that failed, 2 for one that could not be made, which includes an unknown
  // command.
  const int status = command == "show"   ? show(display, window, argc, argv)
                     : command == "icon" ? icon(display, window, argv[3])
                                         : 2;
  XCloseDisplay(display);
  return status;
}
