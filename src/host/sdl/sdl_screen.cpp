/*
 * Turns a frame into window pixels in two steps: compose() builds an ARGB picture with the cursor
 * painted in, and draw() scales parts of it into SDL's window surface. show() drives both, after
 * comparing what is wanted with on_show_ to skip repeats. A stale window, or a new surface,
 * layout, border or size, leads to draw_whole(), which sets up the layout and scaler that later
 * partial draws rely on. show_again() redraws from the kept picture_ and needs no frame.
 */
#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <cstring>

#include "host/common/picture/picture_changes.h"

namespace vornak {

namespace {

// RGB888 in SDL2 is 32 bits a pixel with the top byte unused, so ARGB values can be written to it
// unchanged.
bool is_plain_argb(const SDL_Surface* surface) {
  const Uint32 f = surface->format->format;
  return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

SDL_Rect to_sdl(const picture::Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

// Just Nearest gets the point filter; the other scalings share the area filter and differ through
// scaling_, which goes to the layout.
SdlScreen::SdlScreen(const SdlHostOptions& options)
    : window_(options),
      filter_(options.scaling == Scaling::Nearest ? ScaleFilter::Nearest : ScaleFilter::Area),
      scaling_(options.scaling) {}

std::vector<picture::Rect> SdlScreen::compose(const Frame& frame, const Wanted& want, bool whole) {
  const int w = frame.width;
  const std::size_t n = static_cast<std::size_t>(w) * frame.height;
  const auto paint = [w](std::vector<std::uint32_t>& p, const picture::Rect& r,
                         const std::vector<std::uint32_t>* from, std::uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      // Rows are stored end to end: in a picture 640 wide, x 8, y 16 is at 16 * 640 + 8 = 10248.
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * w + r.x;
      if (from != nullptr) {
        std::copy_n(from->begin() + at, r.w, p.begin() + at);
      } else {
        std::fill_n(p.begin() + at, r.w, colour);
      }
    }
  };
  // The version stands for the frame's pixels and colours: a change made under the same version is
  // not picked up here. The size test also catches a new mode.
  const bool remap = !mapped_valid_ || frame.version != mapped_version_ || mapped_.size() != n;
  if (remap) {
    mapped_.resize(n);
    picture::map_pixels(frame.pixels, frame.colours, mapped_);
    mapped_version_ = frame.version;
    mapped_valid_ = true;
  }
  if (remap || whole || picture_.size() != n) {
    next_ = mapped_;
    paint(next_, want.cursor, nullptr, want.cursor_colour);
    std::vector<picture::Rect> areas;
    // The comparison needs the old picture_, so it comes before the swap.
    if (!whole) areas = changed_areas(picture_, next_, w, frame.height);
    picture_.swap(next_);
    return areas;
  }
  // Only the cursor blinked or moved: its old cell and its new one.
  const picture::Rect before = on_show_.cursor;
  // The old cell is restored before the new cursor is painted; the other way round, overlapping
  // cells would lose part of the new cursor. on_show_ must still hold the previous state here.
  paint(picture_, before, &mapped_, 0);
  paint(picture_, want.cursor, nullptr, want.cursor_colour);
  std::vector<picture::Rect> areas;
  for (const picture::Rect& r : {before, want.cursor}) {
    if (r.w > 0 && r.h > 0) areas.push_back(r);
  }
  return areas;
}

// A hidden cursor leaves an empty rectangle and colour 0, so its position and colour cannot make
// two requests differ.
SdlScreen::Wanted SdlScreen::wanted(const Frame& frame, bool cursor_visible) {
  Wanted w{frame.version, frame.width, frame.height, picture::argb(frame.border), {}, 0};
  if (cursor_visible) {
    w.cursor = picture::cursor_rectangle(frame.cursor, frame.width, frame.height);
    w.cursor_colour = picture::argb(frame.colours[frame.cursor.attribute & 15]);
  }
  return w;
}

void SdlScreen::show(const Frame& frame, bool cursor_visible) {
  // Most waits end with nothing new to show: tell that without touching a pixel.
  const Wanted want = wanted(frame, cursor_visible);
  if (!stale_ && window_.shown() && want == on_show_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr || frame.width <= 0 || frame.height <= 0) return;
  const PictureLayout layout =
      lay_out_picture({surface->w, surface->h}, frame.width, frame.height, scaling_);
  const std::uint32_t border = want.border;
  const bool whole = stale_ || !window_.shown() || surface != surface_ || layout != layout_ ||
                     border != border_ || frame.width != width_ || frame.height != height_;
  const std::vector<picture::Rect> areas = compose(frame, want, whole);
  // The version moved but no pixel did; recording it lets the next identical request stop at the
  // first test.
  if (!whole && areas.empty()) {
    on_show_ = want;
    return;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // Set before drawing, because draw_whole() reads the border and size from these members.
  border_ = border;
  width_ = frame.width, height_ = frame.height;
  on_show_ = want;
  std::vector<SDL_Rect> changed;
  if (whole) {
    draw_whole(surface);
  } else {
    for (const picture::Rect& area : areas) {
      const SDL_Rect r = draw(surface, area);
      if (r.w > 0 && r.h > 0) changed.push_back(r);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    window_.show();
    SDL_UpdateWindowSurface(window_.get());
  } else if (!changed.empty()) {
    SDL_UpdateWindowSurfaceRects(window_.get(), changed.data(), static_cast<int>(changed.size()));
  }
}

// The caller holds the surface lock where one is needed, and sends the result to the display
// afterwards.
void SdlScreen::draw_whole(SDL_Surface* surface) {
  layout_ = lay_out_picture({surface->w, surface->h}, width_, height_, scaling_);
  surface_ = surface;
  stale_ = false;
  scaler_.set_up(width_, height_, layout_.picture.w, layout_.picture.h, filter_);
  // Black all round, the band of the border colour, then the picture.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const SDL_Rect framed = to_sdl(layout_.framed);
  // border_ is ARGB, so 0xFFAA5500 gives red 170, green 85, blue 0.
  SDL_FillRect(
      surface, &framed,
      SDL_MapRGB(surface->format, (border_ >> 16) & 0xFF, (border_ >> 8) & 0xFF, border_ & 0xFF));
  draw(surface, {0, 0, width_, height_});
}

void SdlScreen::show_again() {
  if (!stale_ || !window_.shown() || width_ <= 0 || height_ <= 0) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  // stale_ stays set on this return, so a later call tries again.
  if (surface == nullptr) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  draw_whole(surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_.get());
}

SDL_Rect SdlScreen::draw(SDL_Surface* surface, picture::Rect area) {
  const picture::Rect& place = layout_.picture;
  if (place.w <= 0 || place.h <= 0 || place.x + place.w > surface->w ||
      place.y + place.h > surface->h) {
    return {};
  }
  if (is_plain_argb(surface)) {
    auto* origin =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                         static_cast<std::ptrdiff_t>(place.y) * surface->pitch) +
        place.x;
    // The pitch is in bytes and the scaler's stride in pixels, hence the division by 4.
    const picture::Rect r = scaler_.draw(picture_, area, {origin, surface->pitch / 4});
    // The scaler answers relative to the picture's corner: with place.x 80, its column 10 is
    // window column 90.
    return {place.x + r.x, place.y + r.y, r.w, r.h};
  }
  // Another pixel format: scaled in ARGB first, then converted.
  staging_.resize(static_cast<std::size_t>(place.w) * place.h);
  const picture::Rect r = scaler_.draw(picture_, area, {staging_.data(), place.w});
  if (r.w <= 0 || r.h <= 0) return {};
  auto* out = static_cast<std::uint8_t*>(surface->pixels) +
              static_cast<std::ptrdiff_t>(place.y + r.y) * surface->pitch +
              static_cast<std::ptrdiff_t>(place.x + r.x) * surface->format->BytesPerPixel;
  // Staging rows are place.w pixels wide, as in the scaled picture, so r indexes both; just the
  // redrawn part is converted.
  SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888,
                    staging_.data() + static_cast<std::size_t>(r.y) * place.w + r.x, place.w * 4,
                    surface->format->format, out, surface->pitch);
  return {place.x + r.x, place.y + r.y, r.w, r.h};
}

}  // namespace vornak
