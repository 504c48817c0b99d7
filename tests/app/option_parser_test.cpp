// The command-line rule vornak and vornak-replay share, on both programs' own tables: what
// each command line gives, or the one message it gets; and --help's entries.
#include "app/option_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/replay_command_line.h"
#include "host/common/key_script.h"

namespace vornak {
namespace {

// What a command line read: "help", "version" or "run", then each option given as
// "name=value" ("name" for one without a value); or "error: MESSAGE".
template <typename Target>
std::string reading(std::span<const Option<Target>> table, std::vector<std::string> args) {
  args.insert(args.begin(), "program");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  try {
    const ParsedOptions<Target> parsed =
        parse_options(table, static_cast<int>(args.size()), argv.data());
    std::string text = parsed.request == Request::Help      ? "help"
                       : parsed.request == Request::Version ? "version"
                                                            : "run";
    for (const auto& [option, value] : parsed.given) {
      text += " " + std::string(option->name);
      if (!option->value_name.empty()) text += "=" + value;
    }
    return text;
  } catch (const UsageError& error) {
    return "error: " + std::string(error.what());
  }
}

struct Case {
  std::vector<std::string> args;
  std::string read;
};

TEST(OptionParser, VornaksTable) {
  const std::vector<Case> cases = {
      {{}, "run"},
      // A value after '=' or as the next argument, whatever it looks like.
      {{"--volume", "7"}, "run volume=7"},
      {{"--volume=7"}, "run volume=7"},
      {{"--record", "--mute"}, "run record=--mute"},
      {{"--play="}, "run play="},
      {{"--window=64x64=1"},
       "error: bad value '64x64=1' for --window (expected WIDTHxHEIGHT, "
       "each from 64 to 16384, such as 1280x960)"},
      // Any beginning only one option has; a whole name even where it begins another.
      {{"--vol=7"}, "run volume=7"},
      {{"--full", "--m", "--ca"}, "run fullscreen mute calm"},
      {{"--scale", "2"}, "run scale=2"},
      {{"--scali", "nearest"}, "run scaling=nearest"},
      {{"--h"}, "help"},
      {{"--ver"}, "version"},
      {{"--s", "2"}, "error: ambiguous option '--s' (--scale, --scaling, --speak)"},
      {{"--scal=2"}, "error: ambiguous option '--scal' (--scale, --scaling)"},
      {{"--v"}, "error: ambiguous option '--v' (--volume, --version)"},
      {{"--volumes", "7"}, "error: unknown option '--volumes'"},
      {{"---mute"}, "error: unknown option '---mute'"},
      {{"-mute"}, "error: unknown option '-mute'"},
      {{"--=7"}, "error: unknown option '--'"},
      // Missing values and values where none is taken, named by the option's whole name.
      {{"--window"}, "error: option '--window' needs a value"},
      {{"--win"}, "error: option '--window' needs a value"},
      {{"--mute", "--scale"}, "error: option '--scale' needs a value"},
      {{"--mu=1"}, "error: option '--mute' takes no value"},
      {{"--help="}, "error: option '--help' takes no value"},
      // Given again: each in turn.
      {{"--volume", "10", "--vol=20", "--mute", "--mute"}, "run volume=10 volume=20 mute mute"},
      // The first --help or --version ends the reading; the first error ends it too.
      {{"--mute", "--version", "--help", "--bogus"}, "version mute"},
      {{"--bogus", "--help"}, "error: unknown option '--bogus'"},
      {{"--volume", "x", "--bogus"},
       "error: bad value 'x' for --volume (expected a whole number from 0 to 100)"},
      // "--" ends the options; nothing may follow, as no argument is taken.
      {{"--mute", "--"}, "run mute"},
      {{"--", "--mute"}, "error: unexpected argument '--mute'"},
      {{"game"}, "error: unexpected argument 'game'"},
      {{"-"}, "error: unexpected argument '-'"},
  };
  for (const auto& [args, read] : cases) {
    std::string line;
    for (const auto& arg : args) line += " " + arg;
    EXPECT_EQ(reading(option_table(), args), read) << line;
  }
}

TEST(OptionParser, VornakReplaysTable) {
  const std::vector<Case> cases = {
      {{"--keys", "k.txt", "--shots=out", "--transcript", "t.txt", "--sound-log=s.txt"},
       "run keys=k.txt shots=out transcript=t.txt sound-log=s.txt"},
      {{"--k", "k.txt", "--sh=out", "--t", "t.txt", "--so", "s.txt", "--c=12:00:00"},
       "run keys=k.txt shots=out transcript=t.txt sound-log=s.txt clock=12:00:00"},
      {{"--keys", "--help"}, "run keys=--help"},
      {{"--keys", "a", "--keys", "b"}, "run keys=a keys=b"},
      // Without --volume here, "--v" is --version alone.
      {{"--v"}, "version"},
      {{"--he", "--nope"}, "help"},
      {{"--s", "x"}, "error: ambiguous option '--s' (--shots, --sound-log)"},
      {{"--key", "k.txt"}, "run keys=k.txt"},
      {{"--keyss", "k.txt"}, "error: unknown option '--keyss'"},
      {{"--mute"}, "error: unknown option '--mute'"},
      {{"--clock"}, "error: option '--clock' needs a value"},
      {{"--clock", "25:00:00"}, "error: bad value '25:00:00' for --clock (expected HH:MM:SS.hh)"},
      {{"--clock="}, "error: bad value '' for --clock (expected HH:MM:SS.hh)"},
      {{"--version=1"}, "error: option '--version' takes no value"},
      {{"keys.txt"}, "error: unexpected argument 'keys.txt'"},
      {{"--"}, "run"},
  };
  for (const auto& [args, read] : cases) {
    std::string line;
    for (const auto& arg : args) line += " " + arg;
    EXPECT_EQ(reading(replay_option_table(), args), read) << line;
  }
}

// The options applied in their order: the later of two wins, on top of what was there.
TEST(OptionParser, TheLaterOfAnOptionGivenTwiceCounts) {
  std::vector<std::string> args = {
      "vornak-replay", "--clock", "01:02:03.04", "--keys", "a", "--clock=05:06:07.08", "--k", "b"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  const ReplayCommandLine parsed =
      parse_replay_command_line(static_cast<int>(argv.size()), argv.data());
  ReplayOptions options;
  options.shots = "kept";
  apply_options(parsed, options);
  EXPECT_EQ(options.keys, std::filesystem::path("b"));
  ASSERT_TRUE(options.clock);
  EXPECT_EQ(options.clock->hours, 5);
  EXPECT_EQ(options.clock->hundredths, 8);
  EXPECT_EQ(options.shots, std::filesystem::path("kept"));
  EXPECT_FALSE(options.transcript);
}

TEST(OptionParser, HelpEntriesWrapBeforeThe80thColumnUnderTheirColumn) {
  const std::string words =
      "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
      "fifteen sixteen";
  EXPECT_EQ(help_entry("keys", "FILE", "the key script", 24),
            "  --keys FILE           the key script\n");
  EXPECT_EQ(help_entry("mute", "", words, 22),
            "  --mute              one two three four five six seven eight nine ten eleven\n"
            "                      twelve thirteen fourteen fifteen sixteen\n");
  // A form in quotes is not broken.
  EXPECT_EQ(help_entry("log", "FILE",
                       "one line per sound entry started: 'TICK FREQUENCY_HZ DURATION_TICKS'", 24),
            "  --log FILE            one line per sound entry started:\n"
            "                        'TICK FREQUENCY_HZ DURATION_TICKS'\n");
  // A name that reaches the column has its text on the next line.
  EXPECT_EQ(help_entry("a-very-long-name", "VALUE", "text", 22),
            "  --a-very-long-name VALUE\n"
            "                      text\n");
}

// Both programs' --help: every option once, as "  --name VALUE", every line within 80
// columns, and no further line of an entry that could be taken for an option.
TEST(OptionParser, BothHelpTextsListEachOptionOnceWithin80Columns) {
  const auto check = [](const std::string& help, const auto& table) {
    for (const auto& option : table) {
      std::string entry = "\n  --" + std::string(option.name);
      if (!option.value_name.empty()) entry += " " + std::string(option.value_name);
      entry += " ";
      const auto at = help.find(entry);
      EXPECT_NE(at, std::string::npos) << entry;
      EXPECT_EQ(help.find("\n  --" + std::string(option.name) + " ", at + 1), std::string::npos)
          << entry;
    }
    std::size_t entries = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = help.substr(start, end - start);
      EXPECT_LT(line.size(), 80u) << line;
      if (line.starts_with("  --")) ++entries;
    }
    EXPECT_EQ(entries, table.size() + 2);  // with --help and --version
  };
  check(help_text(), option_table());
  check(replay_help_text(), replay_option_table());
}

std::string readme() {
  std::ifstream file(std::filesystem::path(VORNAK_FIXTURES) / "../../README.md");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The part of `text` from `from` up to `to`.
std::string between(const std::string& text, std::string_view from, std::string_view to) {
  const auto start = text.find(from);
  if (start == std::string::npos) return "";
  return text.substr(start, text.find(to, start + from.size()) - start);
}

// The "--name VALUE" forms of --help's entries.
std::set<std::string> help_forms(const std::string& help) {
  std::set<std::string> forms;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("  --")) forms.insert(line.substr(2, line.find("  ", 2) - 2));
  }
  return forms;
}

// The "--name VALUE" forms of the first column of the README's table of options.
std::set<std::string> readme_forms(const std::string& part) {
  std::set<std::string> forms;
  std::istringstream lines(part);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  | `--")) continue;
    const std::string cell = line.substr(4, line.find(" |", 4) - 4);
    for (std::size_t at = cell.find('`'); at != std::string::npos;) {
      const auto end = cell.find('`', at + 1);
      forms.insert(cell.substr(at + 1, end - at - 1));
      at = cell.find('`', end + 1);
    }
  }
  return forms;
}

// The key names a text gives in braces ("{Enter}", "{Ctrl+\\}"), "{{" aside.
std::set<std::string> braced(const std::string& text) {
  std::set<std::string> names;
  for (auto open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    if (text.compare(open, 2, "{{") == 0) {
      ++open;
      continue;
    }
    const auto end = text.find_first_of("{} `", open + 1);
    if (end != std::string::npos && text[end] == '}') {
      names.insert(text.substr(open + 1, end - open - 1));
    }
  }
  return names;
}

TEST(OptionParser, HelpTextsNameTheOptionsAndKeysAsTheReadmeDoes) {
  const std::string text = readme();
  ASSERT_FALSE(text.empty());
  const std::string vornak = between(text, "- `build/vornak` ", "- `build/vornak-replay` ");
  const std::string replay = between(text, "- `build/vornak-replay` ", "\n## ");
  EXPECT_EQ(readme_forms(vornak), help_forms(help_text()));
  EXPECT_EQ(readme_forms(replay), help_forms(replay_help_text()));

  // The key script's names: the same in both, and each one the script knows.
  const std::set<std::string> keys = braced(between(replay, "`--keys FILE`", "\n"));
  EXPECT_EQ(keys, braced(replay_help_text()));
  EXPECT_TRUE(keys.contains("Shift+F12") && keys.contains("Ctrl+\\")) << keys.size();
  for (const std::string& name : keys) {
    EXPECT_TRUE(name == "NoEnter" || named_key(name)) << name;
  }
}

}  // namespace
}  // namespace vornak
