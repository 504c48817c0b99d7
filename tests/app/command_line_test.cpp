// vornak's command line: each option's effect, the values refused and what is said then.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornak {
namespace {

// Owns an argument list in the shape main gets it. The pointers lead into this object's own
// strings, so it must outlive the parsing, and a copy would still point into the original.
struct Argv {
  explicit Argv(std::vector<std::string> args) : strings(std::move(args)) {
    // The program's name goes in before any pointer is taken: inserting moves the strings, which
    // could leave earlier pointers dangling.
    strings.insert(strings.begin(), "vornak");
    for (auto& s : strings) pointers.push_back(s.data());
    // The closing null is not counted by argc(): {"--mute"} gives an argc of 2 and three pointers.
    pointers.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(strings.size()); }
  char** argv() { return pointers.data(); }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

// Applies the parsed options on top of base, which stands for the saved settings. A UsageError is
// not caught here, so a line refused by mistake fails the test.
SdlHostOptions options_from(std::vector<std::string> args, SdlHostOptions base = {}) {
  Argv a(std::move(args));
  apply(parse_command_line(a.argc(), a.argv()), base);
  return base;
}

// Only parses and applies nothing, so a message returned here shows that the value was refused
// during parsing. A line that passes gives "(accepted)", which matches no expected message.
std::string error_of(std::vector<std::string> args) {
  Argv a(std::move(args));
  try {
    parse_command_line(a.argc(), a.argv());
  } catch (const UsageError& error) {
    return error.what();
  }
  return "(accepted)";
}

TEST(CommandLine, EachOptionSetsItsOwnThing) {
  const SdlHostOptions none = options_from({});
  EXPECT_FALSE(none.full_screen);
  EXPECT_FALSE(none.window || none.scale || none.record || none.play);

  EXPECT_TRUE(options_from({"--fullscreen"}).full_screen);
  EXPECT_EQ(options_from({"--window", "1280x960"}).window, (WindowSize{1280, 960}));
  // Both ends of the range a side may have, 64 and 16384, are accepted.
  EXPECT_EQ(options_from({"--window=64x16384"}).window, (WindowSize{64, 16384}));
  EXPECT_EQ(options_from({"--scale", "3"}).scale, 3);
  EXPECT_EQ(options_from({"--scaling", "integer"}).scaling, Scaling::Integer);
  EXPECT_EQ(options_from({"--scaling=nearest"}).scaling, Scaling::Nearest);
  // Starts from Nearest so that the option itself has to set Sharp; a default that was Sharp
  // already would hide an option that does nothing.
  EXPECT_EQ(options_from({"--scaling", "sharp"},
                         [] {
                           SdlHostOptions o;
                           o.scaling = Scaling::Nearest;
                           return o;
                         }())
                .scaling,
            Scaling::Sharp);
  EXPECT_EQ(options_from({"--volume", "0"}).volume, 0);
  EXPECT_EQ(options_from({"--volume", "100"}).volume, 100);
  EXPECT_TRUE(options_from({"--mute"}).mute);
  EXPECT_EQ(options_from({"--record", "s.keys"}).record, std::filesystem::path("s.keys"));
  EXPECT_EQ(options_from({"--play", "demo.keys"}).play, std::filesystem::path("demo.keys"));
  // getopt_long's unambiguous abbreviations.
  EXPECT_EQ(options_from({"--vol=7"}).volume, 7);
}

TEST(CommandLine, TheLaterOfWindowAndScaleWinsAndOptionsOverrideTheSettings) {
  // Each of the two options clears the other, so at most one is set after applying, whichever
  // order they came in.
  const SdlHostOptions scaled = options_from({"--window", "800x600", "--scale", "2"});
  EXPECT_EQ(scaled.scale, 2);
  EXPECT_FALSE(scaled.window);
  const SdlHostOptions sized = options_from({"--scale", "2", "--window", "800x600"});
  EXPECT_FALSE(sized.scale);
  EXPECT_EQ(sized.window, (WindowSize{800, 600}));

  SdlHostOptions saved;
  saved.volume = 30;
  saved.mute = true;
  saved.full_screen = true;
  // Options are applied in the order given: the saved 30 becomes 80, then 90.
  const SdlHostOptions run = options_from({"--volume", "80", "--volume", "90"}, saved);
  EXPECT_EQ(run.volume, 90);
  EXPECT_TRUE(run.mute);  // not given: as saved
  EXPECT_TRUE(run.full_screen);
}

TEST(CommandLine, HelpAndVersion) {
  // Reading stops at the first of --help and --version, so the --version behind --help does not
  // change the request.
  Argv help({"--mute", "--help", "--version"});
  EXPECT_EQ(parse_command_line(help.argc(), help.argv()).request, Request::Help);
  Argv version({"--version"});
  EXPECT_EQ(parse_command_line(version.argc(), version.argv()).request, Request::Version);
  // A bad option before --help is an error; what follows it is not read.
  EXPECT_EQ(error_of({"--volume", "x", "--help"}),
            "bad value 'x' for --volume (expected a whole number from 0 to 100)");
  Argv after({"--help", "--volume", "x", "--bogus"});
  EXPECT_EQ(parse_command_line(after.argc(), after.argv()).request, Request::Help);
}

TEST(CommandLine, HelpListsEveryOptionOnce) {
  const std::string help = help_text();
  for (const OptionSpec& spec : option_table()) {
    // The blank added at the end keeps an option from matching a longer name that begins with its
    // own.
    std::string entry = "  --" + std::string(spec.name);
    if (!spec.value_name.empty()) entry += " " + std::string(spec.value_name);
    entry += " ";
    const auto at = help.find(entry);
    EXPECT_NE(at, std::string::npos) << entry;
    // The second search starts one character past the first match, so it finds only a repeat. For
    // a missing entry, npos + 1 wraps to 0 and the search finds nothing again, leaving the failure
    // to the check above.
    EXPECT_EQ(help.find(entry, at + 1), std::string::npos) << entry;
  }
  EXPECT_NE(help.find("  --help "), std::string::npos);
  EXPECT_NE(help.find("  --version "), std::string::npos);
  // It reads whole in an 80-column terminal.
  std::size_t start = 0;
  // The length leaves out the line feed, so a line may hold at most 79 characters. Text after the
  // last line feed would not be measured.
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
  }
}

TEST(CommandLine, BadOnesNameTheOptionAndTheValue) {
  // Each pair holds the arguments and the whole message expected. 101 and 9 lie just above their
  // ranges, 99999999999 is too large for a 32-bit integer, and " 5" and "5%" must not pass as 5.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--fullscren"}, "unknown option '--fullscren'"},
      {{"--bogus=3"}, "unknown option '--bogus'"},
      {{"-f"}, "unknown option '-f'"},
      {{"--s", "2"}, "ambiguous option '--s' (--scale, --scaling, --speak)"},
      {{"--scal=2"}, "ambiguous option '--scal' (--scale, --scaling)"},
      {{"--mute=yes"}, "option '--mute' takes no value"},
      {{"--version=2"}, "option '--version' takes no value"},
      {{"--window"}, "option '--window' needs a value"},
      {{"--play"}, "option '--play' needs a value"},
      {{"game"}, "unexpected argument 'game'"},
      {{"--mute", "--", "--volume"}, "unexpected argument '--volume'"},
      {{"--volume", "101"}, "bad value '101' for --volume (expected a whole number from 0 to 100)"},
      {{"--volume", "-1"}, "bad value '-1' for --volume (expected a whole number from 0 to 100)"},
      {{"--volume", " 5"}, "bad value ' 5' for --volume (expected a whole number from 0 to 100)"},
      {{"--volume", "5%"}, "bad value '5%' for --volume (expected a whole number from 0 to 100)"},
      {{"--volume="}, "bad value '' for --volume (expected a whole number from 0 to 100)"},
      {{"--scale", "9"}, "bad value '9' for --scale (expected a whole number from 1 to 8)"},
      {{"--scale", "99999999999"},
       "bad value '99999999999' for --scale (expected a whole number from 1 to 8)"},
      {{"--scaling", "Sharp"},
       "bad value 'Sharp' for --scaling (expected sharp, integer or nearest)"},
  };
  // args[0] labels a failing case, so each case needs at least one argument.
  for (const auto& [args, message] : cases) EXPECT_EQ(error_of(args), message) << args[0];
  const std::string window =
      " for --window (expected WIDTHxHEIGHT, each from 64 to 16384, such as "
      "1280x960)";
  // These miss a side, go one beyond a limit (63 and 16385), use a capital X, add a third number,
  // or carry a sign or a blank. The value must match as a whole, not just at its beginning.
  for (const char* bad : {"1280", "1280x", "x960", "63x100", "100x16385", "1280X960", "12x80x9",
                          "+640x480", "640x480 "}) {
    EXPECT_EQ(error_of({"--window", bad}), "bad value '" + std::string(bad) + "'" + window);
  }
}

}  // namespace
}  // namespace vornak
