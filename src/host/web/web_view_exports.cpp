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

}  // extern "C"
