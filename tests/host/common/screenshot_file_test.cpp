// The screenshot key's files: where they go, their names, and the PNG the replay would write.
#include "host/common/screenshot_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "host/common/png_writer.h"
#include "host/common/shot.h"
#include "host/posix/user_folders.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;

// A relative pictures folder counts as unset, so "pics" falls back to Pictures under the home
// folder. With neither folder there is no place to save, and the result is empty.
TEST(ScreenshotFolder, PicturesDirElseHomeEachOnlyWhenAbsolute) {
  EXPECT_EQ(screenshot_folder("/p", "/home/u"), fs::path("/p/vornak"));
  EXPECT_EQ(screenshot_folder(nullptr, "/home/u"), fs::path("/home/u/Pictures/vornak"));
  EXPECT_EQ(screenshot_folder("pics", "/home/u"), fs::path("/home/u/Pictures/vornak"));
  EXPECT_EQ(screenshot_folder(nullptr, nullptr), std::nullopt);
}

// The eight pixels fill the 4 by 2 frame, and all sixteen colours differ within the 0 to 63 range
// (entry 3 is {3, 60, 7}).
struct Picture {
  std::vector<std::uint8_t> pixels{0, 1, 2, 3, 15, 14, 13, 12};
  Frame frame() const {
    Frame f;
    f.mode = 12;
    f.width = 4;
    f.height = 2;
    f.pixels = pixels;
    for (std::uint8_t i = 0; i < 16; ++i) f.colours[i] = {i, static_cast<std::uint8_t>(63 - i), 7};
    return f;
  }
};

TEST(SaveScreenshot, WritesTheReplaysPngUnderANewNameEachTime) {
  test::TempDir dir;
  const Picture picture;
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 5;
  // The test creates neither of these two levels, so the save has to make both.
  const fs::path folder = dir.path() / "a" / "vornak";
  const fs::path first = save_screenshot(picture.frame(), folder, when);
  // The same second gives the same base name; the suffix keeps the first file from being
  // overwritten.
  const fs::path second = save_screenshot(picture.frame(), folder, when);
  EXPECT_EQ(first, folder / "vornak-20260102-030405.png");
  EXPECT_EQ(second, folder / "vornak-20260102-030405-2.png");

  const fs::path replays = dir.path() / "replay.png";
  write_png(replays, take_shot(picture.frame()));
  // Comparing whole files means a screenshot can hold nothing of its own, such as the time it was
  // taken.
  EXPECT_EQ(test::read_file(first), test::read_file(replays));
  EXPECT_EQ(test::read_file(second), test::read_file(replays));
}

TEST(SaveScreenshot, AFolderThatCannotBeMadeIsOneLineAndNoFile) {
  test::TempDir dir;
  // The temporary stream closes at the end of this statement, leaving a regular file where the
  // save needs a parent folder.
  std::ofstream(dir.path() / "taken") << "a file, not a folder";
  try {
    save_screenshot(Picture().frame(), dir.path() / "taken" / "vornak", std::tm{});
    ADD_FAILURE() << "saved";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    // The message has to name the path that failed and fit on one line.
    EXPECT_NE(message.find("taken"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace vornak
