// The remembered settings: the file's form, reading and writing it, a damaged file, and what
// is written when the user changes something.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/option_values.h"
#include "app/settings_store.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsFile, WrittenAndReadBack) {
  const Settings defaults;
  EXPECT_EQ(parse_settings(settings_text(defaults)), defaults);
  EXPECT_EQ(settings_text(defaults).find("window"), std::string::npos);  // chosen from the screen

  const Settings mine{true, WindowSize{1024, 768}, Scaling::Nearest, 35, true, true, true};
  const std::string text = settings_text(mine);
  EXPECT_NE(text.find("\nfullscreen = yes\nwindow = 1024x768\nscaling = nearest\nvolume = 35\n"
                      "mute = yes\nspeak = yes\ncalm = yes\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(parse_settings(text), mine);
}

TEST(SettingsFile, HandWrittenFormsAndWhatIsLeftOut) {
  const Settings s = parse_settings("# mine\r\n\n  volume=7 \r\n\tmute =  yes\nvolume = 8\n");
  EXPECT_EQ(s.volume, 8);  // the last one
  EXPECT_TRUE(s.mute);
  EXPECT_FALSE(s.full_screen);
  EXPECT_EQ(s.scaling, Scaling::Sharp);
  EXPECT_EQ(parse_settings(""), Settings{});
}

TEST(SettingsFile, DamageIsNamedByLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"volume = 50\nvolum = 50\n", "line 2: unknown setting 'volum'"},
      {"mute\n", "line 1: 'mute' is not 'name = value'"},
      {"mute = true\n", "line 1: bad value 'true' for mute (expected yes or no)"},
      {"\n\nvolume = 200\n",
       "line 3: bad value '200' for volume (expected a whole number from 0 to 100)"},
      {"window = big\n",
       "line 1: bad value 'big' for window (expected WIDTHxHEIGHT, each from 64 to 16384, such "
       "as 1280x960)"},
      {"scaling = smooth\n",
       "line 1: bad value 'smooth' for scaling (expected sharp, integer or "
       "nearest)"},
      {std::string("\x89PNG\r\n\x1a\n\0\0", 11), "line 1: '\?PNG' is not 'name = value'"},
      {"= 5\n", "line 1: unknown setting ''"},
  };
  for (const auto& [text, message] : cases) {
    try {
      parse_settings(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const BadValue& bad) {
      EXPECT_EQ(std::string(bad.what()), message);
    }
  }
}

TEST(SettingsPath, ConfigHomeElseHomeEachOnlyWhenAbsolute) {
  EXPECT_EQ(settings_path("/x/conf", "/home/u"), fs::path("/x/conf/vornak/vornak.conf"));
  EXPECT_EQ(settings_path(nullptr, "/home/u"), fs::path("/home/u/.config/vornak/vornak.conf"));
  EXPECT_EQ(settings_path("", "/home/u"), fs::path("/home/u/.config/vornak/vornak.conf"));
  EXPECT_EQ(settings_path("conf", "/home/u"), fs::path("/home/u/.config/vornak/vornak.conf"));
  EXPECT_EQ(settings_path(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(settings_path(nullptr, "relative"), std::nullopt);
}

struct Store {
  test::TempDir dir;
  fs::path path = dir.path() / "vornak" / "vornak.conf";
  std::vector<std::string> messages;
  SettingsStore open() {
    return SettingsStore(path, [this](const std::string& m) { messages.push_back(m); });
  }
};

TEST(SettingsStore, NothingSavedMeansDefaultsAndNoFileUntilSomethingChanges) {
  Store s;
  SettingsStore store = s.open();
  EXPECT_EQ(store.settings(), Settings{});
  SdlHostOptions options;
  store.started(options);
  store.changed(options);  // told, but nothing differs
  EXPECT_FALSE(fs::exists(s.path));
  options.full_screen = true;
  store.changed(options);
  EXPECT_TRUE(fs::exists(s.path));
  EXPECT_TRUE(s.messages.empty());
  EXPECT_TRUE(s.open().settings().full_screen);
  // Nothing left behind beside it: the file was replaced, not written in place.
  EXPECT_EQ(std::distance(fs::directory_iterator(s.path.parent_path()), fs::directory_iterator()),
            1);
}

TEST(SettingsStore, OptionsGivenForOneRunAreNotSavedUnlessTheUserChangesThem) {
  Store s;
  put(s.path, "volume = 40\nscaling = integer\n");
  SettingsStore store = s.open();
  SdlHostOptions options;
  put_settings(store.settings(), options);
  options.volume = 90;  // --volume 90
  options.mute = true;  // --mute
  store.started(options);

  options.full_screen = true;  // Alt+Enter
  store.changed(options);
  Settings saved = s.open().settings();
  EXPECT_TRUE(saved.full_screen);
  EXPECT_EQ(saved.volume, 40);
  EXPECT_FALSE(saved.mute);
  EXPECT_EQ(saved.scaling, Scaling::Integer);

  options.window = WindowSize{900, 700};  // the window resized
  options.volume = 20;                    // and the volume turned down
  store.changed(options);
  saved = s.open().settings();
  EXPECT_EQ(saved.window, (WindowSize{900, 700}));
  EXPECT_EQ(saved.volume, 20);
  EXPECT_FALSE(saved.mute);
  EXPECT_TRUE(s.messages.empty());
}

TEST(SettingsStore, ADamagedFileIsReportedOnceIgnoredAndNeverWrittenOver) {
  Store s;
  const std::string damaged = "volume = 40\nvolum = 50\n";
  put(s.path, damaged);
  SettingsStore store = s.open();
  EXPECT_EQ(store.settings(), Settings{});
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0], s.path.string() +
                               ": line 2: unknown setting 'volum'; the settings are ignored and "
                               "the file is left as it is");
  SdlHostOptions options;
  store.started(options);
  options.full_screen = true;
  store.changed(options);
  EXPECT_EQ(contents(s.path), damaged);
  EXPECT_EQ(s.messages.size(), 1u);
}

TEST(SettingsStore, UnreadableOrHugeFilesAreIgnored) {
  Store s;
  fs::create_directories(s.path);  // a directory where the file should be
  SettingsStore store = s.open();
  EXPECT_EQ(store.settings(), Settings{});
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_NE(s.messages[0].find("cannot be read"), std::string::npos) << s.messages[0];

  Store big;
  put(big.path, std::string(100'000, '#'));
  EXPECT_EQ(big.open().settings(), Settings{});
  ASSERT_EQ(big.messages.size(), 1u);
  EXPECT_NE(big.messages[0].find("too large"), std::string::npos) << big.messages[0];
}

TEST(SettingsStore, AFolderThatCannotBeWrittenIsSaidOnceAndTheProgramGoesOn) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  Store s;
  fs::create_directories(s.path.parent_path());
  ::chmod(s.path.parent_path().c_str(), 0555);
  SettingsStore store = s.open();
  SdlHostOptions options;
  store.started(options);
  options.mute = true;
  store.changed(options);
  options.mute = false;
  store.changed(options);
  ::chmod(s.path.parent_path().c_str(), 0755);
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_NE(s.messages[0].find("cannot save the settings"), std::string::npos);
}

TEST(SettingsStore, AFileInTheWayOfTheFolderIsSaidOnce) {
  Store s;
  put(s.dir.path() / "vornak", "");  // a file named like the folder
  s.path = s.dir.path() / "vornak" / "vornak.conf";
  SettingsStore store = s.open();
  EXPECT_TRUE(s.messages.empty());  // nothing to read
  SdlHostOptions options;
  store.started(options);
  options.mute = true;
  store.changed(options);
  options.volume = 3;
  store.changed(options);
  ASSERT_EQ(s.messages.size(), 1u) << s.messages.back();
  EXPECT_NE(s.messages[0].find("cannot save the settings in " + s.path.string()),
            std::string::npos);
}

}  // namespace
}  // namespace vornak
