#include <cstdint>
#include <cstring>
#include <span>

#include "runtime/screen/drawing.h"

namespace vornak {

namespace {

// Byte scans over one line of the grid, a word at a time where it helps.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

std::uint64_t load_word(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

bool has_zero_byte(std::uint64_t word) {
  return ((word - kOnes) & ~word & kHighs) != 0;
}

// First index in [from, to) holding `value`, or `to`.
int find_equal(const std::uint8_t* line, int from, int to, std::uint8_t value) {
  if (from >= to) return to;
  const void* hit = std::memchr(line + from, value, static_cast<std::size_t>(to - from));
  return hit == nullptr ? to : static_cast<int>(static_cast<const std::uint8_t*>(hit) - line);
}

// First index in [from, to) not holding `value`, or `to`.
int find_different(const std::uint8_t* line, int from, int to, std::uint8_t value) {
  const std::uint64_t pattern = kOnes * value;
  int i = from;
  while (to - i >= 8 && load_word(line + i) == pattern) i += 8;
  while (i < to && line[i] == value) ++i;
  return i;
}

// Going left from `from` down to `low`, the first index holding `value`, or low - 1.
int find_equal_leftward(const std::uint8_t* line, int from, int low, std::uint8_t value) {
  const std::uint64_t pattern = kOnes * value;
  int i = from;
  while (i - 7 >= low && !has_zero_byte(load_word(line + i - 7) ^ pattern)) i -= 8;
  while (i >= low && line[i] != value) --i;
  return i;
}

class Filler {
 public:
  Filler(std::span<std::uint8_t> pixels, int width, int height, std::uint8_t paint,
         std::uint8_t border, FillQueue& queue)
      : pixels_(pixels),
        width_(width),
        height_(height),
        paint_(paint),
        border_(border),
        queue_(queue) {}

  void fill_from(int x, int y) {
    queue_.clear();
    std::uint8_t* row = line(y);
    const int left = find_equal_leftward(row, x - 1, 0, border_) + 1;
    const int right = find_equal(row, x + 1, width_, border_) - 1;
    paint(row, left, right);
    enqueue({left, right, y, +1});
    search({left, right, y, -1});
    while (!queue_.empty()) {
      const FillRun run = queue_.pop();
      search({run.left, run.right, run.y, run.direction});
    }
  }

 private:
  struct Run {
    int left, right, y, direction;
  };

  std::uint8_t* line(int y) {
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }

  void paint(std::uint8_t* row, int left, int right) {
    std::memset(row + left, paint_, static_cast<std::size_t>(right - left + 1));
  }

  // Whether painting [left, right] would change a pixel. With paint == border every run
  // holds only non-border pixels, so it always would.
  bool would_change(const std::uint8_t* row, int left, int right) const {
    if (paint_ == border_) return true;
    return find_different(row, left, right + 1, paint_) <= right;
  }

  void enqueue(const Run& run) {
    const int next = run.y + run.direction;
    if (next < 0 || next >= height_) return;  // that search would leave the screen
    const FillRun entry{static_cast<std::int16_t>(run.left), static_cast<std::int16_t>(run.right),
                        static_cast<std::int16_t>(run.y), static_cast<std::int8_t>(run.direction)};
    if (!queue_.push(entry)) throw RunFailure{ErrorCode::OutOfMemory, Site::PaintArea};
  }

  // Looks at the pixels next to `source` on the line in its direction; every stretch of
  // non-border pixels met there becomes a whole run, painted and followed up.
  void search(const Run& source) {
    const int y = source.y + source.direction;
    if (y < 0 || y >= height_) return;
    std::uint8_t* row = line(y);
    int x = source.left;
    for (;;) {
      x = find_different(row, x, source.right + 1, border_);
      if (x > source.right) return;
      const int left = find_equal_leftward(row, x - 1, 0, border_) + 1;
      const int right = find_equal(row, x + 1, width_, border_) - 1;

      // The part beyond the source's left end is [left, source.left - 1].
      const bool left_sticks_out = left < source.left - 1;
      const bool left_part_changed = left_sticks_out && would_change(row, left, source.left - 1);
      const bool changed = left_part_changed || would_change(row, left, right);
      paint(row, left, right);

      if (changed) enqueue({left, right, y, source.direction});
      if (left_part_changed) enqueue({left, source.left - 1, y, -source.direction});
      if (right > source.right + 1) enqueue({source.right + 1, right, y, -source.direction});
      x = right + 2;  // right + 1 is a border pixel or past the edge
    }
  }

  std::span<std::uint8_t> pixels_;
  int width_, height_;
  std::uint8_t paint_, border_;
  FillQueue& queue_;
};

}  // namespace

void paint_area(Display& display, FillQueue& queue, float x, float y, int paint, int border) {
  const int sx = round_argument(x, Site::PaintArea);
  const int sy = round_argument(y, Site::PaintArea);
  // The host's text display has no graphics.
  if (display.mode() == 0) throw RunFailure{ErrorCode::IllegalFunctionCall, Site::PaintArea};
  if (sx < 0 || sx >= display.width() || sy < 0 || sy >= display.height()) return;
  const std::uint8_t paint_attribute = map_colour(display, paint);
  const std::uint8_t border_attribute =
      border == -1 ? paint_attribute : map_colour(display, border);
  if (display.pixel(sx, sy) == border_attribute) return;
  Filler(display.mutable_pixels(), display.width(), display.height(), paint_attribute,
         border_attribute, queue)
      .fill_from(sx, sy);
}

}  // namespace vornak
