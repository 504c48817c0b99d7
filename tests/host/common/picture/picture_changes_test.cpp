// Finding what changed between two pictures, so that only that part is drawn again.
#include "host/common/picture/picture_changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace vornak {
namespace {

using picture::Rect;

constexpr int kW = 40, kH = 30;

// Paints the rectangles white on a black picture and returns the areas found. The rectangles must
// lie inside the 40 x 30 picture, as nothing here clips them; most is the number of areas allowed.
std::vector<Rect> changes(const std::vector<Rect>& painted, std::size_t most = 16) {
  const std::vector<std::uint32_t> before(kW * kH, 0xFF000000u);
  std::vector<std::uint32_t> after = before;
  for (const Rect& r : painted) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) after[y * kW + x] = 0xFFFFFFFFu;
    }
  }
  return changed_areas(before, after, kW, kH, most);
}

// The cell fills rows 8 to 14 and the cursor row 15, so they form one run, from column 8 to 23:
// {8, 8, 16, 8}. An unchanged row between two changes, like row 1 in the next case, starts a new
// area.
TEST(PictureChanges, AreRunsOfChangedRowsAsWideAsTheirChanges) {
  struct Case {
    const char* what;
    std::vector<Rect> painted, expected;
  } cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{5, 6, 1, 1}}, {{5, 6, 1, 1}}},
      {"a cell and the cursor under the next one", {{8, 8, 8, 7}, {16, 15, 8, 1}}, {{8, 8, 16, 8}}},
      {"two rows apart", {{0, 0, 40, 1}, {3, 2, 2, 2}}, {{0, 0, 40, 1}, {3, 2, 2, 2}}},
      {"the corners", {{0, 0, 1, 1}, {39, 29, 1, 1}}, {{0, 0, 1, 1}, {39, 29, 1, 1}}},
      {"the whole picture", {{0, 0, kW, kH}}, {{0, 0, kW, kH}}},
  };
  for (const Case& c : cases) EXPECT_EQ(changes(c.painted), c.expected) << c.what;
}

TEST(PictureChanges, TooManyRunsBecomeOneAreaAroundThemAll) {
  std::vector<Rect> rows;
  // Every second row from 1 to 29 gives 15 separate runs. They start at columns 0 to 6 and are two
  // wide, so the area around them all is 8 wide and 29 high.
  for (int y = 1; y < kH; y += 2) rows.push_back({y % 7, y, 2, 1});
  ASSERT_EQ(changes(rows, 100).size(), rows.size());
  EXPECT_EQ(changes(rows, 4), (std::vector<Rect>{{0, 1, 8, 29}}));
}

}  // namespace
}  // namespace vornak
