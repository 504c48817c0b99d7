// The calm picture, for people whom flashing harms: the background (attribute 0, which
// fills most of every screen) and the border are shown as dark shades of their colours, so
// the title's cycling background steps between dark shades instead of flashing from white
// to black. Everything else, and every timing, stays as it is.
#pragma once

#include "port/host.h"

namespace vornak {

// A colour no brighter than a quarter of each level: white becomes a dark grey, black stays.
Rgb6 dark_shade(Rgb6 colour);

// The frame as the calm picture shows it: attribute 0 and the border in dark shades.
Frame calm_frame(const Frame& frame);

}  // namespace vornak
