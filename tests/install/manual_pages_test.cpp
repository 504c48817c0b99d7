// The installed manual pages vornak(6) and vornak-replay(6): their title lines, their
// sections and what each must say, and clean formatting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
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

using Phrases = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Holds both installed manual pages to a table of their titles, section order and required
// phrases, and the replay page also to the program's own --help text. Pages are read through a
// chain: page_lines turns "\-" into "-", manual_sections cuts the lines at .SH, and
// sections_by_name makes them searchable by name. Small scanners pick options, key names and
// leftover template tokens out of plain text. The ManualPages fixture takes the installed files
// from InstalledTree, and its tests go over the table or read one page directly.
struct ManualPage {
  std::string file;   // under share/man/man6
  std::string title;  // as on the .TH line
  std::vector<std::string> sections;
  Phrases phrases;  // section -> what it must hold
};

// The tests that loop over this table pick up a new page as soon as it has an entry. `sections`
// must be complete and in order, while `phrases` may leave a section out, as it does for
// DIAGNOSTICS and EXAMPLES.
const std::vector<ManualPage>& manual_pages() {
  static const std::vector<ManualPage> pages = {
      {"vornak.6",
       "VORNAK",
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES", "ENVIRONMENT",
        "EXIT STATUS", "DIAGNOSTICS", "SEE ALSO"},
       {
           {"NAME", {"vornak - "}},
           {"SYNOPSIS", {".B vornak\n"}},
           {"DESCRIPTION",
            {"Devor Vornak", "Responses menu", "Save responses", "Custom menu", "Exit Vornak",
             "answ.dat", "flashes", "photosensitive epilepsy"}},
           {"KEYS", {"Enter",     "Ctrl+M",     "Left",       "Right",   "Home",   "End",
                     "Ctrl+Left", "Ctrl+Right", "Ctrl+End",   "Esc",     "Ctrl+U", "Backspace",
                     "Ctrl+H",    "Del",        "Ins",        "Ctrl+R",  "Tab",    "Ctrl+I",
                     "Alt+Enter", "Ctrl+C",     "Ctrl+Break", "*Break*", "255",
                     "PrintScreen", "Alt+S", "Ctrl+Shift+V", "middle mouse button"}},
           {"OPTIONS",
            {"--fullscreen", "--window", "--scale", "--scaling", "--volume", "--mute",
             "--record", "--play", "--help", "--version", "status 2", "pipe", "16 MB",
             "write over", "full disk"}},
           {"FILES",
            {"answ.dat", "ANSW.DAT", "twelve", "comma", "double quotes", "Ctrl+Z", "carriage",
             "line feed", "Input past end of file", "File not found", "vornak.conf",
             "XDG_CONFIG_HOME", "XDG_PICTURES_DIR", "vornak-YYYYMMDD-HHMMSS.png"}},
           {"ENVIRONMENT", {"COMSPEC", "/C", "/bin/sh -c", "echo off", "cls"}},
           {"EXIT STATUS",
            {".B 0\n", ".B 1\n", ".B 2\n", "failure report", "display", "recording"}},
           {"SEE ALSO", {".BR vornak-replay (6)"}},
       }},
      {"vornak-replay.6",
       "VORNAK-REPLAY",
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEY SCRIPT", "FILES", "ENVIRONMENT",
        "EXIT STATUS", "EXAMPLES", "SEE ALSO"},
       {
           {"NAME", {"vornak-replay - "}},
           {"SYNOPSIS", {"--keys", "--clock", "--shots", "--transcript", "--sound-log", "--help"}},
           {"DESCRIPTION", {"virtual", "current directory"}},
           {"OPTIONS",
            {"0001.png", "final.png", "TICK ROW COLUMN PROMPT", "KEY", "END STATUS",
             "TICK FREQUENCY_HZ DURATION_TICKS", "00:00:00.00", "2,048", "1,193,180", "pipe",
             "16 MB", "write over", "full disk"}},
           {"KEY SCRIPT", {"code page 437", "@at ", "@wait ", "#", "{Ins}{Ins}", "carriage"}},
           {"FILES", {"answ.dat"}},
           {"ENVIRONMENT", {"COMSPEC"}},
           {"EXIT STATUS", {".B 0\n", ".B 1\n", ".B 2\n", ".B 3\n", "ran out"}},
           {"SEE ALSO", {".BR vornak (6)"}},
       }},
  };
  return pages;
}

// The page's lines with "\-" read as "-".
std::vector<std::string> page_lines(const fs::path& file) {
  std::vector<std::string> lines = read_lines(file);
  for (std::string& line : lines) {
    // `at` is not moved on after the erase: it already stands on the dash, and the next match can
    // begin right behind it, as in "\-\-keys".
    for (auto at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) {
      line.erase(at, 1);
    }
  }
  return lines;
}

// The sections in order: name -> source text.
std::vector<std::pair<std::string, std::string>> manual_sections(const fs::path& file) {
  std::vector<std::pair<std::string, std::string>> sections;
  for (const std::string& line : page_lines(file)) {
    // The space is part of the match and the name begins after these four characters.
    if (line.starts_with(".SH ")) {
      std::string name = line.substr(4);
      // Strips the quotes that roff needs around a name with spaces, such as "KEY SCRIPT", so it
      // compares equal to the table's plain one.
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        name = name.substr(1, name.size() - 2);
      }
      sections.emplace_back(name, "");
    } else if (!sections.empty()) {
      // Text is gathered under the latest heading, with its line ends, which has_tag and phrases
      // ending in "\n" rely on. What comes before the first heading is dropped.
      sections.back().second += line + '\n';
    }
  }
  return sections;
}

// Loses the order, and a later section replaces an earlier one of the same name, so the order is
// checked on manual_sections' list instead.
std::map<std::string, std::string> sections_by_name(const fs::path& file) {
  std::map<std::string, std::string> sections;
  for (auto& [name, text] : manual_sections(file)) sections[name] = text;
  return sections;
}

// vornak-replay --help of the build tree.
std::string replay_help() {
  // Gives the program a scratch working directory that is removed on return.
  const TempDir dir;
  // Neither the status nor the error output is looked at; the caller rejects an empty text.
  return run_process({VORNAK_REPLAY, "--help"}, dir.path()).out;
}

// The key names in braces, "{Enter}" or "{{", that a text gives.
constexpr std::string_view kNameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
// A name is one or more characters of kNameChars between braces. "{Ctrl+C}" gives "Ctrl+C", while
// "{}" and "{a b}" give nothing.
std::set<std::string> braced_names(const std::string& text) {
  std::set<std::string> names;
  for (auto open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    if (text.compare(open, 2, "{{") == 0) {
      names.insert("{{");
      // Steps onto the second brace, and the loop then searches behind it. Otherwise "{{Enter}"
      // would be read as the name Enter too.
      ++open;
      continue;
    }
    const auto end = text.find_first_not_of(kNameChars, open + 1);
    // The npos test has to come before text[end], as the text may end inside an open brace.
    if (end != std::string::npos && end > open + 1 && text[end] == '}') {
      names.insert(text.substr(open + 1, end - open - 1));
    }
  }
  return names;
}

// Whether a line of the text is a ".B" or ".BI" line whose first word is `word`.
bool has_tag(const std::string& text, const std::string& word) {
  // Works word by word, so ".BI --keys FILE" has the tag "--keys", and "--scale" is not found in a
  // line for "--scaling".
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    // Declared inside the loop, so a blank line leaves both empty and can't match with the words
    // of the line before.
    std::string macro, first;
    words >> macro >> first;
    if ((macro == ".B" || macro == ".BI") && first == word) return true;
  }
  return false;
}

// Whether the text holds a configure token such as "@PROJECT_VERSION@".
bool has_template_token(const std::string& text) {
  for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
    // A token is capitals and underscores with an '@' at both ends. The key script's "@at " stops
    // at its first small letter and doesn't count, and neither does "@@".
    const auto end = text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_", at + 1);
    if (end != std::string::npos && end > at + 1 && text[end] == '@') return true;
  }
  return false;
}

class ManualPages : public InstalledTree {
 protected:
  fs::path page(const ManualPage& manual) const {
    return installed("share/man/man6/" + manual.file);
  }
};

TEST_F(ManualPages, TitleLinesNameThePageTheVersionAndTheDate) {
  for (const ManualPage& manual : manual_pages()) {
    // Adds the page's file name to failures below, which would otherwise not tell which page they
    // are about.
    SCOPED_TRACE(manual.file);
    const std::vector<std::string> lines = page_lines(page(manual));
    // Searches the lines after "\-" has been replaced, so a date written with escaped dashes
    // compares the same.
    const auto title = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.starts_with(".TH "); });
    ASSERT_NE(title, lines.end());
    // ".TH NAME 6 YYYY-MM-DD "vornak VERSION" "Games""
    const std::string head = ".TH " + manual.title + " 6 ";
    // Has to hold before the date is cut out, since substr throws when its start lies past the end
    // of the line.
    ASSERT_TRUE(title->starts_with(head)) << *title;
    const std::string date = title->substr(head.size(), 10);
    const auto date_char = [](char c) { return c == '-' || std::isdigit(c) != 0; };
    // The size is tested first because a short line gives fewer than ten characters, and date[4]
    // or date[7] could then lie outside. This is a check of shape: dashes in the fifth and eighth
    // places, digits or dashes elsewhere.
    EXPECT_TRUE(date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                std::all_of(date.begin(), date.end(), date_char))
        << *title;
    // The rest of the line is compared to its very end. VORNAK_VERSION has to be a string literal,
    // as it is joined to its neighbours by the compiler.
    EXPECT_EQ(title->substr(head.size() + 10), " \"vornak " VORNAK_VERSION "\" \"Games\"");
    // Nothing of the template is left.
    EXPECT_FALSE(has_template_token(read_file(page(manual))));
  }
}

TEST_F(ManualPages, SectionsComeInOrderAndSayWhatTheyMust) {
  for (const ManualPage& manual : manual_pages()) {
    SCOPED_TRACE(manual.file);
    // The names are taken from the list, not the map, so a wrong order, a repeated section or an
    // extra one fails.
    std::vector<std::string> names;
    for (const auto& [name, text] : manual_sections(page(manual))) names.push_back(name);
    EXPECT_EQ(names, manual.sections);
    // Not const, because operator[] is used on it below.
    std::map<std::string, std::string> sections = sections_by_name(page(manual));
    for (const auto& [section, phrases] : manual.phrases) {
      // Ends the test at a section that is not there, before operator[] can create an empty one.
      ASSERT_TRUE(sections.contains(section)) << section;
      for (const std::string& phrase : phrases) {
        EXPECT_NE(sections[section].find(phrase), std::string::npos)
            << section << " lacks \"" << phrase << "\"";
      }
    }
  }
}

TEST_F(ManualPages, ReplayPageHasEveryOptionAndKeyNameOfTheHelp) {
  const std::string help = replay_help();
  // With no help text the option loop would find nothing to check and pass.
  ASSERT_FALSE(help.empty());
  std::map<std::string, std::string> sections =
      sections_by_name(installed("share/man/man6/vornak-replay.6"));
  // An option's entry starts a line with two spaces and "--". Dashes in the middle of a
  // description don't match.
  for (std::size_t at = help.find("\n  --"); at != std::string::npos;
       at = help.find("\n  --", at + 1)) {
    // `at` is on the newline, so at + 3 is the first dash, and the option ends at the next space
    // or newline: "\n  --keys FILE" gives "--keys".
    const std::string option = help.substr(at + 3, help.find_first_of(" \n", at + 3) - at - 3);
    // Asks for a tag line of its own; a mention in running text is not enough.
    EXPECT_TRUE(has_tag(sections["OPTIONS"], option)) << option;
  }
  const std::set<std::string> names = braced_names(help);
  // Two names known to be in the help show that the scan worked, so the loop below can't pass on
  // an empty or wrongly read set.
  EXPECT_TRUE(names.contains("Break") && names.contains("NoEnter")) << help;
  for (const std::string& name : names) {
    // The name is looked for without its braces, as plain text anywhere in the section. "{{" is
    // kept whole by braced_names and searched that way.
    EXPECT_NE(sections["KEY SCRIPT"].find(name), std::string::npos) << name;
  }
}

TEST_F(ManualPages, FormatWithoutWarnings) {
  struct Formatter {
    const char* program;
    std::vector<std::string> options;
  };
  const std::vector<Formatter> formatters = {
      {"groff", {"-man", "-Tutf8", "-ww", "-z"}},
      {"mandoc", {"-Tlint"}},
  };
  bool any = false;
  for (const auto& [program, options] : formatters) {
    const std::optional<fs::path> path = find_on_path(program);
    // A formatter that is not installed is passed over, and the other one still checks both pages.
    if (!path) continue;
    any = true;
    for (const ManualPage& manual : manual_pages()) {
      std::vector<std::string> argv = {path->string()};
      argv.insert(argv.end(), options.begin(), options.end());
      // The page goes last, after the options.
      argv.push_back(page(manual).string());
      const ProcessResult result = run_process(argv, work_.path());
      EXPECT_EQ(result.status, 0) << program << " " << manual.file << ": " << result.err;
      // Both streams have to be empty, as a formatter can warn and still exit with 0.
      EXPECT_EQ(result.out + result.err, "") << program << " " << manual.file;
    }
  }
  if (!any) GTEST_SKIP() << "neither groff nor mandoc is installed";
}

}  // namespace
}  // namespace vornak
