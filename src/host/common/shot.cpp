/*
 * Copies a frame's mode, size, pixels and colours into a Shot with pixels of its own.
 */
#include "host/common/shot.h"

namespace vornak {

Shot take_shot(const Frame& frame) {
  Shot shot;
  shot.mode = frame.mode;
  shot.width = frame.width;
  shot.height = frame.height;
  shot.pixels.assign(frame.pixels.begin(), frame.pixels.end());
  shot.colours = frame.colours;
  return shot;
}

}  // namespace vornak
