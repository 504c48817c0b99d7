// Where the Windows build keeps settings and screenshots (host/windows/user_folders.cpp),
// under wine: the shell's known folders, as Explorer shows them.
#include "host/system/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vornak {
namespace {

namespace fs = std::filesystem;

TEST(WindowsUserFolders, SettingsLiveInAppDataAndScreenshotsInPictures) {
  const char* app_data = std::getenv("APPDATA");
  ASSERT_NE(app_data, nullptr);
  EXPECT_EQ(user_settings_file(), fs::path(app_data) / "vornak" / "vornak.conf");

  const auto pictures = user_screenshot_folder();
  ASSERT_TRUE(pictures.has_value());
  EXPECT_EQ(pictures->filename(), "vornak");
  EXPECT_EQ(pictures->parent_path().filename(), "Pictures");
  EXPECT_TRUE(fs::is_directory(pictures->parent_path()));
}

}  // namespace
}  // namespace vornak
