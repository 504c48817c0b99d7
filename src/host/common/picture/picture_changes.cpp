/*
 * Compares two pictures row by row and gathers neighbouring changed rows into rectangles, top to
 * bottom. An unchanged row closes the open rectangle, which is the last in the list, so the next
 * change starts a new one. Sizes that do not fit the data give an empty list, the same answer as
 * no change.
 */
#include "host/common/picture/picture_changes.h"

#include <algorithm>
#include <cstring>

namespace vornak {

std::vector<picture::Rect> changed_areas(std::span<const std::uint32_t> before,
                                         std::span<const std::uint32_t> after, int width,
                                         int height, std::size_t most) {
  std::vector<picture::Rect> areas;
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  if (w == 0 || height <= 0 || before.size() < w * height || after.size() < w * height) {
    return areas;
  }
  bool in_run = false;  // the rows just above changed: areas.back() holds them
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* a = before.data() + y * w;
    const std::uint32_t* b = after.data() + y * w;
    if (std::memcmp(a, b, w * sizeof(std::uint32_t)) == 0) {
      in_run = false;
      continue;
    }
    // The rows differ somewhere, so both scans stop at a differing pixel before leaving the row.
    int x0 = 0, x1 = width;
    while (a[x0] == b[x0]) ++x0;
    while (a[x1 - 1] == b[x1 - 1]) --x1;
    if (!in_run) {
      areas.push_back({x0, y, x1 - x0, 1});
      in_run = true;
      continue;
    }
    picture::Rect& run = areas.back();
    // Columns 4 to 5 joined with 8 to 9 give x 4 and w 6, the unchanged columns between included.
    const int left = std::min(run.x, x0), right = std::max(run.x + run.w, x1);
    run.x = left, run.w = right - left, ++run.h;
  }
  if (areas.size() > most) {
    picture::Rect all = areas.front();
    for (const picture::Rect& r : areas) {
      const int x0 = std::min(all.x, r.x), y0 = std::min(all.y, r.y);
      const int x1 = std::max(all.x + all.w, r.x + r.w), y1 = std::max(all.y + all.h, r.y + r.h);
      all = {x0, y0, x1 - x0, y1 - y0};
    }
    areas.assign(1, all);
  }
  return areas;
}

}  // namespace vornak
