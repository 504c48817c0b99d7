// Whatever is typed, nothing ends the program but its own ends: random replies (menu
// letters, numbers of every size and form, long lines of any bytes, editing and control
// keys, breaks) drive the whole program on the simulated host, each typed when a prompt
// comes up and chosen for it, so that the runs go deep. A run ends with status 0, or is
// stopped after enough prompts; no other way out exists.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "host/common/key_script.h"
#include "host/sim/sim_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

class Monkey {
 public:
  explicit Monkey(std::uint32_t seed) : random_(seed) {}

  // A reply for the prompt, in the key script's language: mostly one the prompt takes, so
  // that runs go deep (at the main menu anything else ends the program), else anything.
  std::string reply(std::string_view prompt) {
    if (pick(10) == 0) return line();
    if (prompt == "Enter Selection") {
      static constexpr std::array<std::string_view, 7> kOnwards = {"A",   "B", "C",    "a",
                                                                   " c ", "b", "\"A\""};
      return pick(30) == 0 ? "X" : std::string(kOnwards[pick(kOnwards.size())]);
    }
    if (prompt == "Enter a letter" || prompt == "Enter your selection ") return letter();
    if (prompt.ends_with("(Y or N)")) return pick(3) == 0 ? "N" : "y";
    if (prompt.starts_with("Which") || prompt.starts_with("what color") ||
        prompt.starts_with("what size")) {
      return number();
    }
    return line();
  }

  // Any one key.
  std::string key() { return pick(4) == 0 ? "{Esc}" : text(1, 32, 126) + "{NoEnter}"; }

 private:
  std::string line() {
    const int kind = pick(100);
    if (kind < 35) return letter();
    if (kind < 55) return number();
    if (kind < 68) return text(pick(80), 32, 126);
    if (kind < 76) return text(200 + pick(100), 1, 255);
    if (kind < 88) return edited();
    if (kind < 94) return "";
    if (kind < 99) return text(pick(3), 32, 126) + "{NoEnter}";
    return pick(2) == 0 ? "{Break}" : "{Ctrl+C}";
  }

  std::string letter() {
    static constexpr std::array<std::string_view, 16> kLetters = {
        "A", "B", "C", "D", "E", "Y", "N", "a", "b", "c", "d", "y", "n", " A ", "\"C\"", "AB"};
    // The exit choice ends a run early; it comes up now and then.
    if (pick(40) == 0) return "X";
    return std::string(kLetters[pick(kLetters.size())]);
  }

  std::string number() {
    static constexpr std::array<std::string_view, 24> kNumbers = {"0",      "1",
                                                                  "12",     "13",
                                                                  "-1",     "6.5",
                                                                  "1e38",   "-1e38",
                                                                  "3.4E39", "1D308",
                                                                  "65535",  "32767",
                                                                  "-32769", "&H7FFF",
                                                                  "&HFFFF", "&O777",
                                                                  ".",      "-",
                                                                  "1,2",    "+",
                                                                  "1e",     "9999999999999999999",
                                                                  "2.5",    "-0"};
    if (pick(2) == 0) return std::string(kNumbers[pick(kNumbers.size())]);
    return std::to_string(static_cast<int>(pick(80'001)) - 40'000);
  }

  // Text with editing keys in between.
  std::string edited() {
    static constexpr std::array<std::string_view, 24> kKeys = {
        "{Left}",   "{Right}",  "{Home}",      "{End}",      "{Backspace}", "{Del}",
        "{Ins}",    "{Esc}",    "{Tab}",       "{Up}",       "{Down}",      "{PgUp}",
        "{F1}",     "{F12}",    "{Ctrl+Left}", "{Ctrl+End}", "{Ctrl+H}",    "{Ctrl+U}",
        "{Ctrl+K}", "{Ctrl+G}", "{Shift}",     "{Alt}",      "{Ctrl+Home}", "{Ctrl+Z}"};
    std::string line;
    for (int n = pick(12); n >= 0; --n) {
      line += pick(2) == 0 ? text(pick(5), 32, 126) : std::string(kKeys[pick(kKeys.size())]);
    }
    return line;
  }

  // `length` characters from `low` to `high`, in the script's language.
  std::string text(std::size_t length, int low, int high) {
    std::string line;
    while (line.size() < length) {
      const char c = static_cast<char>(low + pick(static_cast<std::size_t>(high - low + 1)));
      if (c == '\n' || c == '\r') continue;
      if (line.empty() && (c == '#' || c == '@')) continue;  // comment and timing lines
      line += c;
      if (c == '{') line += '{';
    }
    return line;
  }

  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  std::mt19937 random_;
};

// Raised by a run that has met enough prompts, to stop it.
struct Enough {};

// The simulated host, with the monkey typing a reply whenever the program waits for typed
// input. Nothing is recorded but the prompts met.
class MonkeyRun {
 public:
  static constexpr int kMostReplies = 150;

  MonkeyRun(std::uint32_t seed, SimHostOptions options)
      : sim_({}, with_replies(std::move(options))), monkey_(seed) {
    sim_.set_input_wait_observer([this](const InputWait& wait, const Frame&) {
      const bool any_key = wait.kind == InputWait::Kind::AnyKey;
      met_.insert(any_key ? "KEY" : std::string(wait.prompt));
      type(any_key ? monkey_.key() : monkey_.reply(wait.prompt));
    });
  }
  MonkeyRun(const MonkeyRun&) = delete;
  MonkeyRun& operator=(const MonkeyRun&) = delete;

  int run() { return run_program(sim_, TitleScreen); }
  const std::set<std::string>& met() const { return met_; }
  int replies() const { return replies_; }

 private:
  // A line typed without Enter leaves the program waiting at the same prompt: more keys.
  SimHostOptions with_replies(SimHostOptions options) {
    options.keep_shots = false;
    options.keep_logs = false;
    options.out_of_keys = [this] {
      type(monkey_.reply(""));
      return true;
    };
    return options;
  }

  void type(const std::string& line) {
    if (replies_++ == kMostReplies) throw Enough{};
    for (const ScriptLine& keys : parse_key_script(line + "\n")) {
      for (const KeyEvent& key : keys.keys) sim_.press({key});
    }
  }

  SimHost sim_;
  Monkey monkey_;
  int replies_ = 0;
  std::set<std::string> met_;
};

TEST(TypedInputFaults, RandomRepliesNeverEndTheProgramOtherThanItsOwnWays) {
  std::set<std::string> met;
  int ended = 0, stopped = 0, replies = 0;
  for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const test::TempDir dir;
    const test::ScopedCurrentDir here(dir.path());  // where answ.dat is read and saved
    SimHostOptions options;
    options.clock = TimeOfDay{static_cast<int>(seed % 24), static_cast<int>(seed % 60), 0, 0};
    options.command_runner = [](std::string_view) { return CommandResult{}; };
    MonkeyRun monkey(seed, std::move(options));
    try {
      EXPECT_EQ(monkey.run(), 0);
      ++ended;
    } catch (const Enough&) {
      ++stopped;
    }
    met.insert(monkey.met().begin(), monkey.met().end());
    replies += monkey.replies();
  }
  std::printf("  %d runs ended, %d stopped after 150 replies; %d replies, %zu different waits\n",
              ended, stopped, replies, met.size());
  // The runs went everywhere: every prompt of the program was met.
  for (const char* prompt :
       {"Enter Selection", "Enter a letter", "", "Which number would you like to change?",
        "Do you want to try another (Y or N)", "what do you want to ask the Vornak",
        "do you want to ask again (Y or N)", "Enter your selection ",
        "what color do you want the outer circle to be 1 to 256",
        "what color do you want the inner circle to be 1 to 256",
        "what size do you want the outer circle to be 60 to 360",
        "what size do you want the inner circle to be 1 to 59", "KEY"}) {
    EXPECT_TRUE(met.count(prompt)) << '"' << prompt << '"';
  }
  EXPECT_GT(ended, 0);
}

}  // namespace
}  // namespace vornak
