// Installing: `cmake --install` of this build tree into a scratch prefix, and what lands there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/replay_runner.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using namespace vornak::test;

// Every file the install puts under the prefix, and nothing more.
const std::set<std::string> kInstalledFiles = {
    "bin/vornak",
    "bin/vornak-replay",
    "share/applications/vornak.desktop",
    "share/icons/hicolor/scalable/apps/vornak.svg",
    "share/man/man6/vornak.6",
};

// The build tree this test belongs to: the one that built the program.
fs::path build_dir() {
  // Takes the program's own directory as the top of the build tree, so the program has to be built
  // there and not in a subdirectory. SetUp checks this by looking for CMakeCache.txt.
  return fs::path(VORNAK_BINARY).parent_path();
}

// Tries the directories of PATH in order and returns the first executable regular file with that
// name, or nullopt.
std::optional<fs::path> find_on_path(std::string_view program) {
  const char* path = std::getenv("PATH");
  // The view points into the environment's own string, so PATH must not be changed while the loop
  // runs.
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (;;) {
    const auto colon = dirs.find(':');
    // For the last directory `colon` is npos, and substr then takes the rest of the list.
    const fs::path candidate = fs::path(dirs.substr(0, colon)) / program;
    // An empty entry gives a bare program name with no parent path and is skipped: "/a::/b" tries
    // /a and /b but not the current directory. The regular-file test is needed because directories
    // can pass X_OK too.
    if (!candidate.parent_path().empty() && fs::is_regular_file(candidate) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

// Names are relative to `root`. Directories are left out, so an empty one leaves no trace in the
// set.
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
      // Any other group header switches this off, and the keys under it are then reported as stray
      // lines.
      in_group = line == "[Desktop Entry]";
      continue;
    }
    const auto eq = line.find('=');
    // Catches a key outside the group as well as a line without '='. The failure is recorded and
    // parsing goes on, so one run shows all such lines.
    if (!in_group || eq == std::string::npos) {
      ADD_FAILURE() << "stray line: " << line;
      continue;
    }
    // Splits at the first '=', so a value may hold more of them. emplace keeps the first value of
    // a repeated key.
    const auto [it, fresh] = keys.emplace(line.substr(0, eq), line.substr(eq + 1));
    EXPECT_TRUE(fresh) << "key given twice: " << it->first;
  }
  return keys;
}

// A separator at the end adds no empty item, as a desktop entry's lists need: "Game;Amusement;"
// gives two items. Empty items elsewhere are kept, so "a;;b" gives three, and an empty list gives
// none.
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

// The manual page's sections in order: name → source text, with "\-" read as "-".
std::vector<std::pair<std::string, std::string>> manual_sections(const fs::path& file) {
  std::vector<std::pair<std::string, std::string>> sections;
  // Taken by value because the line is edited below.
  for (std::string line : read_lines(file)) {
    // Erasing the backslash leaves `at` on the dash, and the search goes on from there: "\-\-help"
    // becomes "-\-help", then "--help".
    for (auto at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) {
      line.erase(at, 1);
    }
    if (line.starts_with(".SH ")) {
      std::string name = line.substr(4);
      // A name of several words is quoted in the source, so .SH "EXIT STATUS" gives EXIT STATUS.
      // The size check keeps a lone quote from counting as both ends.
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        name = name.substr(1, name.size() - 2);
      }
      sections.emplace_back(name, "");
    } else if (!sections.empty()) {
      // The newline is put back so that a phrase such as ".B vornak\n" can demand the end of a
      // line. Lines before the first .SH, the .TH line among them, belong to no section and are
      // dropped.
      sections.back().second += line + '\n';
    }
  }
  return sections;
}

// GoogleTest makes a new fixture for each test, so each one installs into its own scratch
// directory and can't see files another has left.
class Install : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test looks at a half-made
  // install.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(build_dir() / "CMakeCache.txt")) << build_dir();
    const std::optional<fs::path> cmake = find_on_path("cmake");
    ASSERT_TRUE(cmake) << "cmake is not on PATH";
    // DESTDIR is named because cmake puts its value in front of the prefix, and the files would
    // then land outside the tree the tests read.
    const ProcessResult result =
        run_process({cmake->string(), "--install", build_dir().string(), "--prefix", prefix_},
                    work_.path(), {"DESTDIR"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
  }

  fs::path installed(std::string_view name) const { return prefix_ / name; }

  const TempDir work_;
  // Must stay declared after work_: members are initialised in order of declaration, and this path
  // is built from that one.
  const fs::path prefix_ = work_ / "prefix";
};

TEST_F(Install, PutsExactlyTheProgramsTheDesktopEntryTheIconAndTheManualUnderThePrefix) {
  // Comparing whole sets fails on a missing file and on an extra one, so a new install rule needs
  // a new entry in kInstalledFiles.
  EXPECT_EQ(files_under(prefix_), kInstalledFiles);
}

TEST_F(Install, ProgramsAreExecutableFiles) {
  for (const char* name : {"bin/vornak", "bin/vornak-replay"}) {
    // Needed beside the access check, which a directory of that name could pass.
    EXPECT_TRUE(fs::is_regular_file(installed(name))) << name;
    EXPECT_EQ(::access(installed(name).c_str(), X_OK), 0) << name;
  }
}

TEST_F(Install, InstalledReplayRunsASessionAwayFromTheBuildTree) {
  // An empty reply at the main menu ends the program at once.
  work_.write_file("keys.txt", "\n");
  // The file names are relative and resolve in work_, the directory the program is run in.
  const ProcessResult result = run_process(
      {installed("bin/vornak-replay").string(), "--keys", "keys.txt", "--transcript", "t.txt"},
      work_.path());
  EXPECT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> transcript = read_lines(work_ / "t.txt");
  // front() and back() below need at least one line.
  ASSERT_FALSE(transcript.empty());
  // The line begins with a tick count, which is left open; only the position and the prompt after
  // it are compared.
  EXPECT_TRUE(transcript.front().ends_with(" 11 25 Enter Selection")) << transcript.front();
  EXPECT_EQ(transcript.back(), "END 0");
}

TEST_F(Install, InstalledProgramWithoutADisplaySaysWhyAndExitsWithStatus1) {
  // Without these variables the program can't find a display or be pointed to another video driver
  // by the environment.
  const ProcessResult result = run_process({installed("bin/vornak").string()}, work_.path(),
                                           {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.starts_with("vornak: ")) << result.err;
  // One newline here and a newline at the end below together mean that the message is exactly one
  // line.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(result.err.ends_with('\n')) << result.err;
}

TEST_F(Install, DesktopEntryStartsTheInstalledProgramWithItsIcon) {
  const auto keys = desktop_entry(installed("share/applications/vornak.desktop"));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Type", "Application"}, {"Name", "Devor Vornak"}, {"Exec", "vornak"},
      {"Icon", "vornak"},      {"Terminal", "false"},
  };
  for (const auto& [key, value] : expected) {
    const auto it = keys.find(key);
    // Stops before `it` is dereferenced when the key is absent.
    ASSERT_NE(it, keys.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
  ASSERT_TRUE(keys.contains("Categories"));
  // Split into items so that only a whole name counts: "BoardGame" must not pass for "Game".
  const std::vector<std::string> categories = split(keys.at("Categories"), ';');
  for (const char* category : {"Game", "Amusement"}) {
    EXPECT_TRUE(std::ranges::find(categories, category) != categories.end())
        << category << " not in " << keys.at("Categories");
  }
  // The names it gives are the ones installed beside it.
  EXPECT_TRUE(kInstalledFiles.contains("bin/" + keys.at("Exec")));
  // Icon is a theme name without directory or extension, so both are added here. The check is
  // against the expected set; that the set matches the disk is the first test's work.
  EXPECT_TRUE(
      kInstalledFiles.contains("share/icons/hicolor/scalable/apps/" + keys.at("Icon") + ".svg"));
}

TEST_F(Install, DesktopEntryPassesTheValidator) {
  const std::optional<fs::path> validator = find_on_path("desktop-file-validate");
  // The validator is an optional tool, so its absence skips the test and doesn't fail it.
  if (!validator) GTEST_SKIP() << "desktop-file-validate is not installed";
  const ProcessResult result = run_process(
      {validator->string(), installed("share/applications/vornak.desktop").string()}, work_.path());
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // A warning need not change the exit status, so silence is asked for as well.
  EXPECT_EQ(result.out + result.err, "");
}

TEST_F(Install, IconIsASquareScalableDrawing) {
  const std::string svg = read_file(installed("share/icons/hicolor/scalable/apps/vornak.svg"));
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\""));
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  // Equal width and height in the viewBox are what makes the drawing square.
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

TEST_F(Install, ManualPageHasItsSectionsInOrder) {
  const fs::path page = installed("share/man/man6/vornak.6");
  // The newline in front means that .TH begins a line and is not the first line of the page.
  EXPECT_NE(read_file(page).find("\n.TH VORNAK 6 "), std::string::npos);
  std::vector<std::string> names;
  for (const auto& [name, text] : manual_sections(page)) names.push_back(name);
  const std::vector<std::string> expected = {
      "NAME",  "SYNOPSIS",    "DESCRIPTION", "OPTIONS",     "KEYS",
      "FILES", "ENVIRONMENT", "EXIT STATUS", "DIAGNOSTICS", "SEE ALSO",
  };
  EXPECT_EQ(names, expected);
}

TEST_F(Install, ManualPageSectionsSayWhatTheyMust) {
  std::map<std::string, std::string> sections;
  for (auto& [name, text] : manual_sections(installed("share/man/man6/vornak.6"))) {
    // Sections with the same name would overwrite one another here; the test of the section order
    // is what rules that out.
    sections[name] = text;
  }
  // Phrases are searched in the roff source after "\-" has become "-", so options are written
  // plainly here. A phrase must stand on one source line, since a line break inside it would not
  // match a space.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"NAME", {"vornak - "}},
      {"SYNOPSIS", {".B vornak\n"}},
      {"DESCRIPTION",
       {"Devor Vornak", "Responses menu", "Save responses", "Custom menu", "Exit Vornak",
        "answ.dat"}},
      {"KEYS", {"Enter",     "Ctrl+M",       "Left",
                "Right",     "Home",         "End",
                "Ctrl+Left", "Ctrl+Right",   "Ctrl+End",
                "Esc",       "Ctrl+U",       "Backspace",
                "Ctrl+H",    "Del",          "Ins",
                "Ctrl+R",    "Tab",          "Ctrl+I",
                "Alt+Enter", "Ctrl+C",       "Ctrl+Break",
                "*Break*",   "255",          "PrintScreen",
                "Alt+S",     "Ctrl+Shift+V", "middle mouse button"}},
      {"OPTIONS",
       {"--fullscreen", "--window", "--scale", "--scaling", "--volume", "--mute", "--record",
        "--play", "--help", "--version", "status 2"}},
      {"FILES",
       {"answ.dat", "ANSW.DAT", "twelve", "comma", "double quotes", "Ctrl+Z", "carriage",
        "line feed", "Input past end of file", "File not found", "vornak.conf", "XDG_CONFIG_HOME",
        "XDG_PICTURES_DIR", "vornak-YYYYMMDD-HHMMSS.png"}},
      {"ENVIRONMENT", {"COMSPEC", "/C", "/bin/sh -c", "echo off", "cls"}},
      {"EXIT STATUS", {".B 0\n", ".B 1\n", ".B 2\n", "failure report", "display"}},
      {"SEE ALSO", {"vornak-replay", "README"}},
  };
  for (const auto& [section, phrases] : expected) {
    // Without this stop, operator[] below would add an empty section and report its phrases one by
    // one as lacking.
    ASSERT_TRUE(sections.contains(section)) << section;
    for (const std::string& phrase : phrases) {
      EXPECT_NE(sections[section].find(phrase), std::string::npos)
          << section << " lacks \"" << phrase << "\"";
    }
  }
}

TEST_F(Install, ManualPageFormatsWithoutWarnings) {
  struct Formatter {
    const char* program;
    std::vector<std::string> options;
  };
  // With -z groff formats but prints no page, and mandoc's -Tlint prints only its messages, so
  // whatever either one writes is a complaint.
  const std::vector<Formatter> formatters = {
      {"groff", {"-man", "-Tutf8", "-ww", "-z"}},
      {"mandoc", {"-Tlint"}},
  };
  // One formatter is enough for a result; the test is skipped only when neither is found.
  bool any = false;
  for (const auto& [program, options] : formatters) {
    const std::optional<fs::path> path = find_on_path(program);
    if (!path) continue;
    any = true;
    std::vector<std::string> argv = {path->string()};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(installed("share/man/man6/vornak.6").string());
    const ProcessResult result = run_process(argv, work_.path());
    EXPECT_EQ(result.status, 0) << program << ": " << result.err;
    EXPECT_EQ(result.out + result.err, "") << program;
  }
  if (!any) GTEST_SKIP() << "neither groff nor mandoc is installed";
}

}  // namespace
}  // namespace vornak
