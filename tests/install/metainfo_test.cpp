// The installed AppStream metainfo: it validates, it names what is installed beside it, its
// release is the project's version, and its screenshots are the ones the build made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/classic_answers.h"
#include "support/installed_tree.h"
#include "support/png_reader.h"
#include "support/replay_runner.h"
#include "support/screen_text.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using namespace vornak::test;

// The texts of every <tag ...>text</tag> in the document, in order.
std::vector<std::string> tag_texts(const std::string& xml, std::string_view tag) {
  std::vector<std::string> texts;
  const std::string open = "<" + std::string(tag), close = "</" + std::string(tag) + ">";
  for (auto at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const char after = xml[at + open.size()];
    if (after != '>' && after != ' ') continue;
    const auto begin = xml.find('>', at) + 1;
    const auto end = xml.find(close, begin);
    if (end == std::string::npos) break;
    texts.push_back(xml.substr(begin, end - begin));
  }
  return texts;
}

// The value of `attribute` in the first <tag ...> that has it.
std::optional<std::string> attribute_of(const std::string& xml, std::string_view tag,
                                        std::string_view attribute) {
  const std::string open = "<" + std::string(tag) + " ";
  const std::string key = " " + std::string(attribute) + "=\"";
  for (auto at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const auto tag_end = xml.find('>', at);
    const auto value = xml.find(key, at);
    if (value == std::string::npos || value > tag_end) continue;
    const auto begin = value + key.size();
    return xml.substr(begin, xml.find('"', begin) - begin);
  }
  return std::nullopt;
}

class Metainfo : public InstalledTree {
 protected:
  void SetUp() override {
    InstalledTree::SetUp();
    xml_ = read_file(file());
    ASSERT_FALSE(xml_.empty()) << file();
  }
  fs::path file() const { return installed("share/metainfo/" + kAppId + ".metainfo.xml"); }

  std::string xml_;
};

TEST_F(Metainfo, PassesTheValidator) {
  const std::optional<fs::path> appstreamcli = find_on_path("appstreamcli");
  if (!appstreamcli) GTEST_SKIP() << "appstreamcli is not installed";
  // No network here: the screenshot addresses are checked for their form only.
  const ProcessResult result =
      run_process({appstreamcli->string(), "validate", "--no-net", "--no-color", file().string()},
                  work_.path());
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // Only the id's capitals draw a remark (a pedantic one): the id is the project's name.
  EXPECT_NE(result.out.find("Validation was successful"), std::string::npos) << result.out;
  for (const char* level : {"E: ", "W: ", "I: "}) {
    EXPECT_EQ(result.out.find(level), std::string::npos) << result.out;
  }
}

TEST_F(Metainfo, NamesTheDesktopEntryTheIconAndTheProgramsInstalledBesideIt) {
  EXPECT_EQ(tag_texts(xml_, "id"), std::vector<std::string>{kAppId});
  const std::vector<std::string> launchable = tag_texts(xml_, "launchable");
  ASSERT_EQ(launchable.size(), 1u);
  EXPECT_EQ(attribute_of(xml_, "launchable", "type"), "desktop-id");
  EXPECT_TRUE(fs::is_regular_file(installed("share/applications/" + launchable[0])));
  EXPECT_EQ(tag_texts(xml_, "icon"), std::vector<std::string>{kAppId});
  const std::vector<std::string> binaries = tag_texts(xml_, "binary");
  EXPECT_EQ(binaries, (std::vector<std::string>{"vornak", "vornak-replay"}));
  for (const std::string& binary : binaries) {
    EXPECT_TRUE(fs::is_regular_file(installed("bin/" + binary))) << binary;
  }
}

TEST_F(Metainfo, SaysWhatAStoreShows) {
  EXPECT_EQ(tag_texts(xml_, "name"), std::vector<std::string>{"Devor Vornak"});
  EXPECT_EQ(tag_texts(xml_, "developer_name"), std::vector<std::string>{"The vornak developers"});
  EXPECT_EQ(tag_texts(xml_, "project_license"), std::vector<std::string>{"MIT"});
  EXPECT_EQ(attribute_of(xml_, "content_rating", "type"), "oars-1.1");
  const std::vector<std::string> description = tag_texts(xml_, "description");
  ASSERT_EQ(description.size(), 1u);
  EXPECT_NE(description[0].find("photosensitive epilepsy"), std::string::npos);
}

TEST_F(Metainfo, ItsReleaseIsTheProjectVersion) {
  EXPECT_EQ(attribute_of(xml_, "release", "version"), VORNAK_VERSION);
  const std::optional<std::string> date = attribute_of(xml_, "release", "date");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->size(), 10u) << *date;
}

// Each screenshot the metainfo shows, the text the picture must show, and its screen mode.
struct Screenshot {
  std::string name;
  std::string text;
  int mode;
};

TEST_F(Metainfo, ScreenshotsAreTheBuildsPicturesOfTheirScreens) {
  const std::vector<Screenshot> expected = {
      {"title", "Devor Vornak", 1},
      {"menu", "Enter Selection?", 2},
      {"ball", "do you want to ask again (Y or N)?", 12},
      {"custom", "do you want to ask again (Y or N)?", 12},
  };
  const std::vector<std::string> urls = tag_texts(xml_, "image");
  ASSERT_EQ(urls.size(), expected.size());
  const fs::path shots = build_dir() / "data" / "screenshots";
  if (!fs::exists(shots)) GTEST_SKIP() << "built without VORNAK_BUILD_SCREENSHOTS";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [name, text, mode] = expected[i];
    SCOPED_TRACE(name);
    // Published with the release, under the version's folder.
    EXPECT_EQ(urls[i], "https://vornak.org/screenshots/" VORNAK_VERSION "/" + name + ".png");
    EXPECT_EQ(png_size(shots / (name + ".png")), std::pair(1280, 960));
    std::string error;
    const std::optional<Shot> native = read_shot_png(shots / "native" / (name + ".png"), &error);
    ASSERT_TRUE(native) << error;
    EXPECT_EQ(native->mode, mode);
    EXPECT_TRUE(find_text(*native, text)) << screen_dump(*native);
  }
  // The classic ball's answer, on the row below the question.
  const std::optional<Shot> ball = read_shot_png(shots / "native" / "ball.png");
  ASSERT_TRUE(ball);
  const std::string answer = screen_row(*ball, 26);
  EXPECT_NE(std::ranges::find(test::kClassic, answer), test::kClassic.end())
      << screen_dump(*ball);
}

}  // namespace
}  // namespace vornak
