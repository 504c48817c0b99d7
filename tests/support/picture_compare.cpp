/*
 * Compares two shots pixel by pixel and colour by colour, and builds a message that locates the
 * differences. The fixture check loads the expected shot from a PNG and hands both to that
 * comparison. When the fixture cannot be read or differs, the actual picture is saved under the
 * temporary directory; in update mode it replaces the fixture and nothing is compared.
 */
#include "support/picture_compare.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "host/common/png_writer.h"
#include "support/png_reader.h"
#include "support/screen_text.h"

namespace vornak::test {
namespace {

// Any value other than exactly "1" leaves the fixtures alone.
bool updating_fixtures() {
  const char* value = std::getenv("VORNAK_UPDATE_FIXTURES");
  return value != nullptr && std::string_view(value) == "1";
}

std::string colour_text(Rgb6 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace

std::filesystem::path fixture_path(std::string_view name) {
  return std::filesystem::path(VORNAK_FIXTURES) / name;
}

void save_shot(const Shot& shot, const std::filesystem::path& path) {
  // A bare file name has no parent, and there is then no directory to create.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  write_png(path, shot);
}

::testing::AssertionResult shots_equal(const Shot& expected, const Shot& actual, int listed) {
  // Must come first, as the loops below use one size for both shots. The mode appears in the
  // message but does not decide the result.
  if (expected.width != actual.width || expected.height != actual.height) {
    return ::testing::AssertionFailure()
           << "size differs: expected " << expected.width << "x" << expected.height << " (mode "
           << expected.mode << "), got " << actual.width << "x" << actual.height << " (mode "
           << actual.mode << ")";
  }
  std::ostringstream out;
  long differing = 0;
  // The box starts inside out, so the first differing pixel sets all four sides.
  int min_x = actual.width, min_y = actual.height, max_x = -1, max_y = -1;
  std::ostringstream first;
  const int cell = cell_height(actual);
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const int e = expected.at(x, y), a = actual.at(x, y);
      if (e == a) continue;
      // The limit applies to the list alone; the count and the box still take in every differing
      // pixel.
      if (differing < listed) {
        // Cells are counted from 1: with a cell height of 8, pixel (17,9) is in row 9 / 8 + 1 = 2,
        // column 17 / 8 + 1 = 3.
        first << "\n  (" << x << "," << y << ") text cell row " << y / cell + 1 << " column "
              << x / 8 + 1 << ": expected attribute " << e << ", got " << a;
      }
      ++differing;
      min_x = std::min(min_x, x);
      min_y = std::min(min_y, y);
      max_x = std::max(max_x, x);
      max_y = std::max(max_y, y);
    }
  }
  int colours_differing = 0;
  std::ostringstream colours;
  // An entry counts even when no pixel uses its attribute.
  for (std::size_t i = 0; i < 16; ++i) {
    if (expected.colours[i] == actual.colours[i]) continue;
    ++colours_differing;
    colours << "\n  attribute " << i << ": expected colour " << colour_text(expected.colours[i])
            << ", got " << colour_text(actual.colours[i]);
  }
  if (differing == 0 && colours_differing == 0) return ::testing::AssertionSuccess();
  if (differing > 0) {
    out << differing << " of " << static_cast<long>(actual.width) * actual.height
        << " pixels differ, within x " << min_x << ".." << max_x << ", y " << min_y << ".." << max_y
        << "; the first of them:" << first.str();
  }
  if (colours_differing > 0) {
    out << (differing > 0 ? "\n" : "") << colours_differing
        << " colour mapping entries differ:" << colours.str();
  }
  return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult matches_fixture(const Shot& actual, std::string_view name, int listed) {
  const auto path = fixture_path(name);
  if (updating_fixtures()) {
    save_shot(actual, path);
    return ::testing::AssertionSuccess() << "wrote fixture " << path.string();
  }
  // Keeps the fixture's subdirectory, so equal file names from different directories do not
  // overwrite each other.
  const auto actual_path =
      std::filesystem::temp_directory_path() / "vornak-actual" / std::filesystem::path(name);
  std::string error;
  const auto expected = read_shot_png(path, &error);
  if (!expected) {
    save_shot(actual, actual_path);
    return ::testing::AssertionFailure()
           << error << " (run with VORNAK_UPDATE_FIXTURES=1 to create it; the actual picture is "
           << actual_path.string() << ")";
  }
  auto result = shots_equal(*expected, actual, listed);
  if (!result) {
    save_shot(actual, actual_path);
    result << "\nfixture " << path.string() << ", actual picture written to "
           << actual_path.string();
  }
  return result;
}

}  // namespace vornak::test
