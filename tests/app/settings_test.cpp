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
#include "host/posix/user_folders.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that line ends can be compared byte for byte; a file that cannot be opened
// gives an empty string.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates the missing folders first, then replaces whatever the file held. The temporary stream
// closes at the end of its statement, so the next reader sees the whole text.
void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsFile, WrittenAndReadBack) {
  const Settings defaults;
  EXPECT_EQ(parse_settings(settings_text(defaults)), defaults);
  EXPECT_EQ(settings_text(defaults).find("window"), std::string::npos);  // chosen from the screen

  // Each field is given a value other than its default, so a setting lost in writing or reading
  // shows up in the comparison at the end.
  const Settings mine{true, WindowSize{1024, 768}, Scaling::Nearest, 35, true, true, true};
  const std::string text = settings_text(mine);
  // One search over the joined lines checks their order and spacing and that nothing stands
  // between them; the leading newline makes fullscreen start its own line.
  EXPECT_NE(text.find("\nfullscreen = yes\nwindow = 1024x768\nscaling = nearest\nvolume = 35\n"
                      "mute = yes\nspeak = yes\ncalm = yes\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(parse_settings(text), mine);
}

TEST(SettingsFile, HandWrittenFormsAndWhatIsLeftOut) {
  // Mixes CR LF with LF, blank lines, a comment, a tab and uneven blanks around names and values.
  // Volume is given as 7 and then 8, and the later line wins; settings that are not named keep
  // their defaults.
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
      // Reached only when nothing was thrown; without it an accepted text would pass unnoticed.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const BadValue& bad) {
      EXPECT_EQ(std::string(bad.what()), message);
    }
  }
}

// Gives edited_settings_text the old text with the settings before and after a change. Lines of
// unchanged settings, comments and blank lines must come back byte for byte, while a rewritten
// line takes the standard "name = value" form.
TEST(SettingsFile, AnEditRewritesOnlyTheLinesOfTheSettingsThatChanged) {
  const auto louder = [](Settings& s) { s.volume = 20; };
  const auto full_screen = [](Settings& s) { s.full_screen = true; };
  const struct {
    const char* name;
    std::string text;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(Settings&);
    std::string expected;
  } cases[] = {
      {"a changed line in place, the rest as written",
       "# mine, keep this\n\n  volume=40 \n# the window\nscaling = integer\n", louder,
       "# mine, keep this\n\nvolume = 20\n# the window\nscaling = integer\n"},
      {"the last of two lines, the one that counts", "volume = 40\nmute = no\nvolume = 50\n",
       louder, "volume = 40\nmute = no\nvolume = 20\n"},
      {"a setting not yet there is appended", "# mine\nscaling = integer\n", full_screen,
       "# mine\nscaling = integer\nfullscreen = yes\n"},
      {"appended after a last line without its end", "mute = no", full_screen,
       "mute = no\nfullscreen = yes\n"},
      {"lines ending in CR LF keep them", "# x\r\nvolume = 1\r\n", louder,
       "# x\r\nvolume = 20\r\n"},
      {"and so does an appended line", "# x\r\nvolume = 1\r\n", full_screen,
       "# x\r\nvolume = 1\r\nfullscreen = yes\r\n"},
      {"an empty file", "",
       [](Settings& s) {
         // Starts from no bytes at all, so the new line must come first, with no empty line before
         // it.
         s.window = WindowSize{800, 600};
       },
       "window = 800x600\n"},
  };
  for (const auto& c : cases) {
    const Settings from = parse_settings(c.text);
    Settings to = from;
    c.change(to);
    const std::string edited = edited_settings_text(c.text, from, to);
    EXPECT_EQ(edited, c.expected) << c.name;
    EXPECT_EQ(parse_settings(edited), to) << c.name;
  }
  // A window size chosen from the screen again: no line of it stays.
  const std::string text = "window = 640x480\nmute = yes\nwindow = 900x700\n";
  // Parsing takes 900x700, the last of the two window lines. Both must go: with only that one
  // removed, 640x480 would come into force at the next reading.
  Settings from = parse_settings(text);
  Settings to = from;
  to.window.reset();
  EXPECT_EQ(edited_settings_text(text, from, to), "mute = yes\n");
}

// The two arguments stand for the values of XDG_CONFIG_HOME and HOME, so the test needs no change
// to the environment. A null, empty or relative first value falls back to the second, and with no
// absolute path in either there is no settings file.
TEST(SettingsPath, ConfigHomeElseHomeEachOnlyWhenAbsolute) {
  EXPECT_EQ(settings_path("/x/conf", "/home/u"), fs::path("/x/conf/vornak/vornak.conf"));
  EXPECT_EQ(settings_path(nullptr, "/home/u"), fs::path("/home/u/.config/vornak/vornak.conf"));
  EXPECT_EQ(settings_path("", "/home/u"), fs::path("/home/u/.config/vornak/vornak.conf"));
  EXPECT_EQ(settings_path("conf", "/home/u"), fs::path("/home/u/.config/vornak/vornak.conf"));
  EXPECT_EQ(settings_path(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(settings_path(nullptr, "relative"), std::nullopt);
}

// A settings file in a folder of its own, with the messages the store gives. The folder is
// declared before the path because the path's initializer uses it. Stores from open() report
// through a pointer to this object, so it must stay in place and outlive them.
struct Store {
  test::TempDir dir;
  fs::path path = dir.path() / "vornak" / "vornak.conf";
  std::vector<std::string> messages;
  // Can be called again in the same test to read the file afresh, as the next run of the program
  // would.
  SettingsStore open() {
    return SettingsStore(path, [this](const std::string& m) { messages.push_back(m); });
  }
};

TEST(SettingsStore, NothingSavedMeansDefaultsAndNoFileUntilSomethingChanges) {
  Store s;
  SettingsStore store = s.open();
  EXPECT_EQ(store.settings(), Settings{});
  SdlHostOptions options;
  // Sets the options that later changes are compared with, so the call to changed() right after it
  // finds no difference and creates no file.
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

// Follows three sets of values: those in the file, those the run started with and those the user
// then chose. Only a difference between the last two may reach the file.
TEST(SettingsStore, OptionsGivenForOneRunAreNotSavedUnlessTheUserChangesThem) {
  Store s;
  put(s.path, "volume = 40\nscaling = integer\n");
  SettingsStore store = s.open();
  SdlHostOptions options;
  // Copies the file's settings into the options first, so that the command line can override them,
  // as it does in the next lines.
  put_settings(store.settings(), options);
  options.volume = 90;  // --volume 90
  options.mute = true;  // --mute
  // Must come after the overrides: called earlier, volume 90 and mute would look like the user's
  // own changes and be saved with the first one.
  store.started(options);

  options.full_screen = true;  // Alt+Enter
  store.changed(options);
  Settings saved = s.open().settings();
  EXPECT_TRUE(saved.full_screen);
  // The run plays at 90, but the user has not touched the volume, so the file still says 40.
  EXPECT_EQ(saved.volume, 40);
  EXPECT_FALSE(saved.mute);
  EXPECT_EQ(saved.scaling, Scaling::Integer);

  options.window = WindowSize{900, 700};  // the window resized
  // Now 20 differs from the 90 of this run, so it replaces the 40 in the file. Mute has been on
  // since the start and still counts as unchanged.
  options.volume = 20;                    // and the volume turned down
  store.changed(options);
  saved = s.open().settings();
  EXPECT_EQ(saved.window, (WindowSize{900, 700}));
  EXPECT_EQ(saved.volume, 20);
  EXPECT_FALSE(saved.mute);
  EXPECT_TRUE(s.messages.empty());
}

TEST(SettingsStore, AChangeKeepsTheFileAsTheUserWroteIt) {
  Store s;
  const std::string mine =
      "# my settings; vornak, keep this\n"
      "\n"
      "scaling = integer\n"
      "  volume=40  \n"
      "# quieter at night\n";
  put(s.path, mine);
  SettingsStore store = s.open();
  SdlHostOptions options;
  put_settings(store.settings(), options);
  store.started(options);

  // The line of this setting is rewritten where it stands and loses its odd spacing; the comments
  // and the blank line around it stay.
  options.volume = 25;
  store.changed(options);
  EXPECT_EQ(contents(s.path),
            "# my settings; vornak, keep this\n\nscaling = integer\nvolume = 25\n"
            "# quieter at night\n");
  // The file has no line for this setting yet, so one is added at the end, below the closing
  // comment. The volume saved just before must survive this second write.
  options.full_screen = true;
  store.changed(options);
  EXPECT_EQ(contents(s.path),
            "# my settings; vornak, keep this\n\nscaling = integer\nvolume = 25\n"
            "# quieter at night\nfullscreen = yes\n");
  EXPECT_TRUE(s.messages.empty());
}

TEST(SettingsStore, WhatTheUserWritesWhileTheProgramRunsStays) {
  Store s;
  put(s.path, "volume = 40\n");
  SettingsStore store = s.open();
  SdlHostOptions options;
  put_settings(store.settings(), options);
  store.started(options);
  // Changes the file behind the open store. The next save has to start from the text on disk;
  // working from what was read at the start would drop the comment and the scaling line.
  put(s.path, "volume = 40\n# added by hand\nscaling = nearest\n");
  options.mute = true;
  store.changed(options);
  EXPECT_EQ(contents(s.path), "volume = 40\n# added by hand\nscaling = nearest\nmute = yes\n");
}

TEST(SettingsStore, WithNowhereToKeepThemTheFirstChangeSaysSoOnce) {
  std::vector<std::string> messages;
  SettingsStore store(std::nullopt, [&](const std::string& m) { messages.push_back(m); });
  SdlHostOptions options;
  store.started(options);
  EXPECT_TRUE(messages.empty()) << "nothing said before anything would be saved";
  options.full_screen = true;
  store.changed(options);
  // A second change that cannot be saved either; it must add no message.
  options.volume = 10;
  store.changed(options);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "nowhere to keep the settings (HOME and XDG_CONFIG_HOME are not set); changes last "
            "for this run only");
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
  // A real change, which would normally be saved. Here the file must keep its bytes, since the
  // user may still want to mend it, and no second message appears.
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
  // One long comment line, harmless in its form, so only its size can be the reason to refuse it.
  put(big.path, std::string(100'000, '#'));
  EXPECT_EQ(big.open().settings(), Settings{});
  ASSERT_EQ(big.messages.size(), 1u);
  EXPECT_NE(big.messages[0].find("too large"), std::string::npos) << big.messages[0];
}

TEST(SettingsStore, AFolderThatCannotBeWrittenIsSaidOnceAndTheProgramGoesOn) {
  // Permission bits do not stop root, so the save would succeed and there would be nothing to
  // report.
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  Store s;
  fs::create_directories(s.path.parent_path());
  ::chmod(s.path.parent_path().c_str(), 0555);
  SettingsStore store = s.open();
  SdlHostOptions options;
  store.started(options);
  options.mute = true;
  store.changed(options);
  // A second change, so a message repeated at each failed save would show in the count.
  options.mute = false;
  store.changed(options);
  ::chmod(s.path.parent_path().c_str(), 0755);
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_NE(s.messages[0].find("cannot save the settings"), std::string::npos);
}

// A settings file the user made read-only is theirs to keep as it is, root or not.
TEST(SettingsStore, AReadOnlyFileIsLeftAsItIsAndSaidOnce) {
  Store s;
  put(s.path, "volume = 40\n");
  // Takes the write permission from the file but not from its folder. Putting a new file in its
  // place needs only the folder's permission, so the save would go through if the store did not
  // heed the file's own bits.
  fs::permissions(s.path, fs::perms::owner_read | fs::perms::group_read);
  SettingsStore store = s.open();
  SdlHostOptions options;
  put_settings(store.settings(), options);
  store.started(options);
  options.mute = true;
  store.changed(options);
  options.volume = 3;
  store.changed(options);
  EXPECT_EQ(contents(s.path), "volume = 40\n");
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0],
            "cannot save the settings in " + s.path.string() + " (the file may not be written)");
}

TEST(SettingsStore, AFileInTheWayOfTheFolderIsSaidOnce) {
  Store s;
  // With a plain file in the folder's place, the settings path cannot exist and the folder cannot
  // be created. Opening treats this as no settings saved and stays silent; only the first save
  // reports it.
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
