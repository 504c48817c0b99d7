// The installed AppStream metainfo: it validates, it names what is installed beside it, its
// release is the project's version, its screenshots are the ones the build made, and it names
// an address only where the build was given one.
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

// The addresses a build tree is given (VORNAK_HOMEPAGE, VORNAK_CONTACT and
// VORNAK_SCREENSHOT_BASE_URL); empty for none.
struct Addresses {
  std::string homepage, contact, screenshot_base_url;
};

// The screenshots the metainfo shows, in order.
const std::vector<std::string> kScreenshotNames = {"title", "menu", "ball", "custom"};

// The metainfo names exactly the addresses given: the homepage, the contact, and each
// screenshot under the base URL in the version's folder. Without a base URL there is no
// <screenshots> at all, since a screenshot without an image is invalid.
void expect_addresses(const std::string& xml, const Addresses& given) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(tag_texts(xml, "url"), given.homepage.empty() ? Texts{} : Texts{given.homepage});
  if (!given.homepage.empty()) {
    EXPECT_EQ(attribute_of(xml, "url", "type"), "homepage");
  }
  EXPECT_EQ(tag_texts(xml, "update_contact"),
            given.contact.empty() ? Texts{} : Texts{given.contact});
  Texts images;
  if (!given.screenshot_base_url.empty()) {
    std::string base = given.screenshot_base_url;
    while (base.ends_with('/')) base.pop_back();
    for (const std::string& name : kScreenshotNames) {
      images.push_back(base + "/" VORNAK_VERSION "/" + name + ".png");
    }
  }
  EXPECT_EQ(tag_texts(xml, "image"), images);
  EXPECT_EQ(xml.find("<screenshots>") != std::string::npos, !images.empty());
  EXPECT_EQ(xml.find("<screenshot>") != std::string::npos, !images.empty());
  // Nothing left of a placeholder (each '@' is the contact's), no empty line where one was.
  std::size_t contacts = 0;
  for (auto at = xml.find(given.contact); !given.contact.empty() && at != std::string::npos;
       at = xml.find(given.contact, at + 1)) {
    ++contacts;
  }
  EXPECT_EQ(static_cast<std::size_t>(std::ranges::count(xml, '@')), contacts);
  EXPECT_EQ(xml.find("\n\n"), std::string::npos);
}

// What `appstreamcli validate` says of the file: nothing but success, and status 0.
void expect_valid(const fs::path& file, const fs::path& dir) {
  const std::optional<fs::path> appstreamcli = find_on_path("appstreamcli");
  if (!appstreamcli) GTEST_SKIP() << "appstreamcli is not installed";
  // No network here: the screenshot addresses are checked for their form only.
  const ProcessResult result = run_process(
      {appstreamcli->string(), "validate", "--no-net", "--no-color", file.string()}, dir);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // Only the id's capitals draw a remark (a pedantic one): the id is the project's name.
  EXPECT_NE(result.out.find("Validation was successful"), std::string::npos) << result.out;
  for (const char* level : {"E: ", "W: ", "I: "}) {
    EXPECT_EQ(result.out.find(level), std::string::npos) << result.out;
  }
}

// Configures a scratch build tree of this source (the programs alone) with the CMake
// arguments given; the metainfo is made at configure time.
ProcessResult configure(const TempDir& work, const std::vector<std::string>& settings) {
  const std::optional<fs::path> cmake = find_on_path("cmake");
  if (!cmake) return {.status = -1, .out = "", .err = "cmake is not on PATH"};
  std::vector<std::string> argv = {cmake->string(),
                                   "-S",
                                   VORNAK_SOURCE_DIR,
                                   "-B",
                                   (work / "tree").string(),
                                   "-G",
                                   "Ninja",
                                   "-DVORNAK_BUILD_TESTS=OFF",
                                   "-DVORNAK_BUILD_BENCH=OFF",
                                   "-DVORNAK_BUILD_SCREENSHOTS=OFF"};
  argv.insert(argv.end(), settings.begin(), settings.end());
  return run_process(argv, work.path());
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
  expect_valid(file(), work_.path());
}

TEST_F(Metainfo, NamesOnlyTheAddressesTheBuildWasGiven) {
  expect_addresses(xml_,
                   {VORNAK_TREE_HOMEPAGE, VORNAK_TREE_CONTACT, VORNAK_TREE_SCREENSHOT_BASE_URL});
}

// Placeholder values, reserved for documentation: the defaults name no address at all.
TEST(MetainfoAddresses, SetOnesAreNamedAndTheMetainfoStaysValid) {
  const std::vector<Addresses> cases = {
      {"https://example.org/", "someone@example.org", "https://example.org/screenshots/"},
      {"", "", "https://example.org:8080/vornak/shots"},
      {"https://example.org/vornak", "", ""},
  };
  for (const Addresses& given : cases) {
    SCOPED_TRACE(given.homepage + " | " + given.contact + " | " + given.screenshot_base_url);
    const TempDir work;
    const ProcessResult result =
        configure(work, {"-DVORNAK_HOMEPAGE=" + given.homepage, "-DVORNAK_CONTACT=" + given.contact,
                         "-DVORNAK_SCREENSHOT_BASE_URL=" + given.screenshot_base_url});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const fs::path file = work / "tree" / "data" / (kAppId + ".metainfo.xml");
    expect_addresses(read_file(file), given);
    expect_valid(file, work.path());
  }
}

// The settings go into XML and Debian control files as they are: anything but a plain
// address stops the configure with a line naming the setting.
TEST(MetainfoAddresses, ConfigureRefusesWhatIsNoPlainAddress) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"VORNAK_HOMEPAGE", "https://example.org/<b>"},
      {"VORNAK_HOMEPAGE", "https://example.org/?a=1&b=2"},
      {"VORNAK_HOMEPAGE", "example.org"},
      {"VORNAK_HOMEPAGE", "http://example.org/"},
      {"VORNAK_SCREENSHOT_BASE_URL", "ftp://example.org/shots/"},
      {"VORNAK_SCREENSHOT_BASE_URL", "https://example.org/\"\n"},
      {"VORNAK_CONTACT", "someone"},
      {"VORNAK_CONTACT", "The vornak developers <someone@example.org>"},
      {"VORNAK_CONTACT", "someone@example.org\nHomepage: https://example.org/"},
  };
  for (const auto& [setting, value] : cases) {
    SCOPED_TRACE(setting + "=" + value);
    const TempDir work;
    const ProcessResult result = configure(work, {"-D" + setting + "=" + value});
    EXPECT_NE(result.status, 0) << result.out;
    EXPECT_NE(result.err.find(setting + " is"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(work / "tree" / "data" / (kAppId + ".metainfo.xml")));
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
  ASSERT_EQ(expected.size(), kScreenshotNames.size());
  const fs::path shots = build_dir() / "data" / "screenshots";
  if (!fs::exists(shots)) GTEST_SKIP() << "built without VORNAK_BUILD_SCREENSHOTS";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [name, text, mode] = expected[i];
    SCOPED_TRACE(name);
    EXPECT_EQ(name, kScreenshotNames[i]);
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
  EXPECT_NE(std::ranges::find(test::kClassic, answer), test::kClassic.end()) << screen_dump(*ball);
}

}  // namespace
}  // namespace vornak
