// Where the picture goes in the window: the 4:3 picture, the band of the display's border
// colour around it (a monitor's overscan) and black beyond; and the window's own sizes.
// Pure, so it is tested without a display.
#pragma once

#include "host/common/picture/picture.h"
#include "host/common/picture/scaling.h"

namespace vornak {

struct PictureLayout {
  picture::Rect picture;  // the picture's pixels
  picture::Rect framed;   // the picture with its band, clipped to the window
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// The band's thickness on each side: 2.5 % of the picture's height, rounded.
constexpr int band_thickness(int picture_height) {
  return (picture_height + 20) / 40;
}

// The largest 4:3 picture that fits the window with its band, centred. With Integer the
// picture is a whole multiple of the mode's pixels on each axis, as close to 4:3 as whole
// factors come; below one whole factor it falls back to the 4:3 fit.
PictureLayout lay_out_picture(WindowSize window, int source_width, int source_height,
                              Scaling scaling);

// The window for a 640 x 480 picture scaled `scale` times, with its band.
WindowSize window_for_scale(int scale);

// The window at start: the largest whole multiple of 640 x 480 (with its band) that fits
// the desktop's usable area with room for a title bar; at least one multiple.
WindowSize default_window_size(WindowSize usable);

// The window asked for, kept to `largest` (the usable area of the largest screen): each side
// at most that of the area. Unchanged when the area is unknown (a side of 0).
WindowSize fit_window(WindowSize asked, WindowSize largest);

// The largest scale up to `scale` whose window fits `largest`; 1 when none does. Unchanged
// when the area is unknown.
int fit_scale(int scale, WindowSize largest);

// The smallest window: the picture at 640 x 480 with its band (or the usable area, if that
// is smaller), so that text stays legible.
WindowSize minimum_window_size(WindowSize usable);

}  // namespace vornak
