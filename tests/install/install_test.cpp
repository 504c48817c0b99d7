// Installing: `cmake --install` of this build tree into a scratch prefix, and what lands there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/installed_tree.h"
#include "support/replay_runner.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using namespace vornak::test;

constexpr std::array kIconSizes = {16, 32, 48, 64, 128, 256};

std::string icon_picture(int size) {
  const std::string folder = std::to_string(size) + "x" + std::to_string(size);
  return "share/icons/hicolor/" + folder + "/apps/" + kAppId + ".png";
}

// Every file the install puts under the prefix, and nothing more.
std::set<std::string> installed_files() {
  std::set<std::string> files = {
      "bin/vornak",
      "bin/vornak-replay",
      "share/applications/" + kAppId + ".desktop",
      "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
      "share/man/man6/vornak.6",
      "share/man/man6/vornak-replay.6",
      "share/metainfo/" + kAppId + ".metainfo.xml",
  };
  for (const int size : kIconSizes) files.insert(icon_picture(size));
  return files;
}

std::set<std::string> files_under(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

// The "[Desktop Entry]" group as key → value; a key given twice is recorded as a failure.
std::map<std::string, std::string> desktop_entry(const fs::path& file) {
  std::map<std::string, std::string> keys;
  bool in_group = false;
  for (const std::string& line : read_lines(file)) {
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with('[')) {
      in_group = line == "[Desktop Entry]";
      continue;
    }
    const auto eq = line.find('=');
    if (!in_group || eq == std::string::npos) {
      ADD_FAILURE() << "stray line: " << line;
      continue;
    }
    const auto [it, fresh] = keys.emplace(line.substr(0, eq), line.substr(eq + 1));
    EXPECT_TRUE(fresh) << "key given twice: " << it->first;
  }
  return keys;
}

std::vector<std::string> split(std::string_view list, char separator) {
  std::vector<std::string> items;
  while (!list.empty()) {
    const auto end = list.find(separator);
    items.emplace_back(list.substr(0, end));
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return items;
}

using Install = InstalledTree;

TEST_F(Install, PutsExactlyTheProgramsTheDesktopEntryTheIconsTheMetainfoAndTheManualPages) {
  EXPECT_EQ(files_under(prefix_), installed_files());
}

TEST_F(Install, ProgramsAreExecutableFiles) {
  for (const char* name : {"bin/vornak", "bin/vornak-replay"}) {
    EXPECT_TRUE(fs::is_regular_file(installed(name))) << name;
    EXPECT_EQ(::access(installed(name).c_str(), X_OK), 0) << name;
  }
}

TEST_F(Install, InstalledReplayRunsASessionAwayFromTheBuildTree) {
  // An empty reply at the main menu ends the program at once.
  work_.write_file("keys.txt", "\n");
  const ProcessResult result = run_process(
      {installed("bin/vornak-replay").string(), "--keys", "keys.txt", "--transcript", "t.txt"},
      work_.path());
  EXPECT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> transcript = read_lines(work_ / "t.txt");
  ASSERT_FALSE(transcript.empty());
  EXPECT_TRUE(transcript.front().ends_with(" 11 25 Enter Selection")) << transcript.front();
  EXPECT_EQ(transcript.back(), "END 0");
}

TEST_F(Install, InstalledProgramWithoutADisplaySaysWhyAndExitsWithStatus1) {
  const ProcessResult result = run_process({installed("bin/vornak").string()}, work_.path(),
                                           {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.starts_with("vornak: ")) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(result.err.ends_with('\n')) << result.err;
}

TEST_F(Install, DesktopEntryStartsTheInstalledProgramWithItsIcon) {
  const auto keys = desktop_entry(installed("share/applications/" + kAppId + ".desktop"));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Type", "Application"}, {"Name", "Devor Vornak"}, {"Exec", "vornak"},
      {"Icon", kAppId},        {"Terminal", "false"},
  };
  for (const auto& [key, value] : expected) {
    const auto it = keys.find(key);
    ASSERT_NE(it, keys.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
  ASSERT_TRUE(keys.contains("Categories"));
  const std::vector<std::string> categories = split(keys.at("Categories"), ';');
  for (const char* category : {"Game", "Amusement"}) {
    EXPECT_TRUE(std::ranges::find(categories, category) != categories.end())
        << category << " not in " << keys.at("Categories");
  }
  // The names it gives are the ones installed beside it.
  EXPECT_TRUE(installed_files().contains("bin/" + keys.at("Exec")));
  EXPECT_TRUE(
      installed_files().contains("share/icons/hicolor/scalable/apps/" + keys.at("Icon") + ".svg"));
}

TEST_F(Install, DesktopEntryPassesTheValidator) {
  const std::optional<fs::path> validator = find_on_path("desktop-file-validate");
  if (!validator) GTEST_SKIP() << "desktop-file-validate is not installed";
  const ProcessResult result = run_process(
      {validator->string(), installed("share/applications/" + kAppId + ".desktop").string()},
      work_.path());
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out + result.err, "");
}

TEST_F(Install, IconIsASquareScalableDrawing) {
  const std::string svg =
      read_file(installed("share/icons/hicolor/scalable/apps/" + kAppId + ".svg"));
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\""));
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

TEST_F(Install, IconPicturesAreOfTheirFoldersSize) {
  for (const int size : kIconSizes) {
    EXPECT_EQ(png_size(installed(icon_picture(size))), std::pair(size, size)) << size;
  }
}

}  // namespace
}  // namespace vornak
