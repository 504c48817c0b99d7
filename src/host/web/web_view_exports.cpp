// The page's view of the picture (host/web/web_view.h) as the page's script calls it. It
// holds nothing of the program's, so it may be called while the program is suspended in a
// wait, and after the program ended.
#include <emscripten.h>

#include <cstdint>

#include "host/web/web_view.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE vornak::WebView* vornak_web_view_new() {
  return new vornak::WebView;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t* vornak_web_view_source(vornak::WebView* view, int width,
                                                           int height) {
  return view->source(width, height);
}

// Draws, and writes the view pixels drawn (x, y, w, h) to `drawn`.
EMSCRIPTEN_KEEPALIVE void vornak_web_view_draw(vornak::WebView* view, int x, int y, int w, int h,
                                               int shown_width, int shown_height, int* drawn) {
  const vornak::picture::Rect r = view->draw({x, y, w, h}, shown_width, shown_height);
  drawn[0] = r.x, drawn[1] = r.y, drawn[2] = r.w, drawn[3] = r.h;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* vornak_web_view_pixels(const vornak::WebView* view) {
  return view->pixels();
}

// The view's part that the cursor over (x, y, w, h) changes, written to `shown` (x, y, w, h);
// its pixels on and then off follow at vornak_web_view_cursor_pixels.
EMSCRIPTEN_KEEPALIVE void vornak_web_view_cursor(vornak::WebView* view, int x, int y, int w, int h,
                                                 std::uint32_t rgba, int shown_width,
                                                 int shown_height, int* shown) {
  const vornak::picture::Rect r = view->cursor({x, y, w, h}, rgba, shown_width, shown_height);
  shown[0] = r.x, shown[1] = r.y, shown[2] = r.w, shown[3] = r.h;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* vornak_web_view_cursor_pixels(
    const vornak::WebView* view) {
  return view->cursor_pixels();
}

}  // extern "C"
