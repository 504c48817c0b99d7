// vornak-replay: the program on the simulated host, driven by a key script on virtual time,
// recording what it shows and plays.
#include <getopt.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/version.h"
#include "host/common/checked_file.h"
#include "host/common/key_script.h"
#include "host/common/png_writer.h"
#include "host/common/script_file.h"
#include "host/common/session_log.h"
#include "host/sim/sim_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"

namespace {

using namespace vornak;

constexpr int kBadUsage = 2;
constexpr int kScriptRanOut = 3;
constexpr int kCannotRecord = 1;

constexpr std::string_view kHelp =
    "Usage: vornak-replay [OPTION]...\n"
    "Runs vornak on virtual time with keys from a script, in the current directory.\n"
    "\n"
    "  --keys FILE           the key script (none: no keys at all)\n"
    "  --clock HH:MM:SS.hh   the time of day at start (default: the script's first line\n"
    "                        '# clock HH:MM:SS.hh', as vornak --record writes, else\n"
    "                        00:00:00.00)\n"
    "  --shots DIR           write DIR/0001.png, 0002.png ... at each wait for typed\n"
    "                        input, and DIR/final.png as the program ends\n"
    "  --transcript FILE     one line per wait for typed input: 'TICK ROW COLUMN PROMPT'\n"
    "                        or 'TICK KEY'; then 'END STATUS'\n"
    "  --sound-log FILE      one line per sound entry: 'TICK FREQUENCY_HZ DURATION_TICKS'\n"
    "  --help                show this text\n"
    "  --version             show the version\n"
    "\n"
    "Key script: each line is typed, then Enter, when the program next waits for typed\n"
    "input. {Enter} {Esc} {Backspace} {Tab} {Left} {Right} {Up} {Down} {Home} {End}\n"
    "{Ins} {Del} {PgUp} {PgDn} {F1}..{F12} {Ctrl+A}..{Ctrl+Z} {Ctrl+Left} {Ctrl+Right}\n"
    "{Ctrl+Home} {Ctrl+End} {Shift} {Ctrl} {Alt} {Break} send one key; {{ types '{'.\n"
    "A line ending in {NoEnter} gets no Enter. '@at SECONDS' makes the next line go down\n"
    "at that virtual time, '@wait SECONDS' that long after the previous line; lines\n"
    "starting with '#' are comments. To type a line that starts with '@' or '#', begin\n"
    "it with {Ins}{Ins}.\n"
    "\n"
    "Exit status: the program's own; 2 for a bad option or script line; 3 when the\n"
    "script runs out while the program waits for a key.\n";

enum class Request { Replay, Help, Version };

struct Options {
  Request request = Request::Replay;
  std::optional<std::filesystem::path> keys, shots, transcript, sound_log;
  std::optional<TimeOfDay> clock;  // none: the script's own "# clock" line, else midnight
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file that cannot be used as the options name it: one line, and nothing runs.
struct FileRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// getopt_long's codes for the options (none of them a character).
enum OptionCode : int {
  kKeysOption = 1,
  kClockOption,
  kShotsOption,
  kTranscriptOption,
  kSoundLogOption,
  kHelpOption,
  kVersionOption
};

constexpr std::array<option, 8> kLongOptions = {{
    {"keys", required_argument, nullptr, kKeysOption},
    {"clock", required_argument, nullptr, kClockOption},
    {"shots", required_argument, nullptr, kShotsOption},
    {"transcript", required_argument, nullptr, kTranscriptOption},
    {"sound-log", required_argument, nullptr, kSoundLogOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
}};

// Whether the command-line argument `arg` spells out the option of `code` in full
// ("--keys", "--keys=FILE"), not an abbreviation of it as getopt_long would also take.
bool spelt_out(std::string_view arg, int code) {
  for (const option& known : kLongOptions) {
    if (known.name != nullptr && known.val == code) {
      return arg.substr(0, arg.find('=')) == "--" + std::string(known.name);
    }
  }
  return false;
}

[[noreturn]] void unknown_option(std::string_view arg) {
  throw UsageError("unknown option '" + std::string(arg) + "'");
}

// Reads the options in order up to --help or --version, if given. Each bad argument ends
// it with a message of ours (getopt_long keeps quiet): anything that is not one of the
// options spelt out in full, "--" and the first argument that is no option included.
Options parse_options(int argc, char** argv) {
  Options options;
  opterr = 0;
  while (true) {
    const int at = optind;  // the argument getopt_long reads next
    // '+': no reordering, stop at the first non-option; ':': a missing value returns ':'.
    const int code = getopt_long(argc, argv, "+:", kLongOptions.data(), nullptr);
    if (code == -1) {
      if (optind > at) unknown_option(argv[at]);  // "--", which getopt_long skips
      if (optind < argc) unknown_option(argv[optind]);
      return options;
    }
    const std::string_view arg = argv[at];
    if (code == '?') unknown_option(arg);
    if (code == ':') {
      if (!spelt_out(arg, optopt)) unknown_option(arg);
      throw UsageError("option " + std::string(arg) + " needs a value");
    }
    if (!spelt_out(arg, code)) unknown_option(arg);
    switch (code) {
      case kKeysOption:
        options.keys = optarg;
        break;
      case kShotsOption:
        options.shots = optarg;
        break;
      case kTranscriptOption:
        options.transcript = optarg;
        break;
      case kSoundLogOption:
        options.sound_log = optarg;
        break;
      case kClockOption: {
        const auto clock = parse_clock(optarg);
        if (!clock)
          throw UsageError("bad --clock '" + std::string(optarg) + "' (expected HH:MM:SS.hh)");
        options.clock = *clock;
        break;
      }
      case kHelpOption:
        options.request = Request::Help;
        return options;
      case kVersionOption:
        options.request = Request::Version;
        return options;
    }
  }
}

// The script, read once; a file that cannot be opened is a bad option, as it always was.
ScriptFile read_keys(const std::filesystem::path& path) {
  try {
    return read_script_file(path);
  } catch (const ScriptFileError& error) {
    if (!error.opened()) throw UsageError("cannot read the key script " + path.string());
    throw FileRefused("the key script " + path.string() + " " + error.what());
  }
}

std::filesystem::path shot_path(const std::filesystem::path& dir, std::size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04zu.png", number);
  return dir / name;
}

// Whether `name` is one this program gives a shot: 0001.png ... or final.png.
bool is_shot_name(const std::string& name) {
  if (name == "final.png") return true;
  const std::size_t digits = name.size() - std::min<std::size_t>(name.size(), 4);
  return name.ends_with(".png") && digits >= 4 &&
         std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(digits),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// No record may write over the script, under any name: it would be lost for good.
void refuse_writing_over(const Options& options, const FileIdentity& script) {
  const auto check = [&](const std::optional<std::filesystem::path>& path, const char* what) {
    if (path && is_same_file(*path, script)) {
      throw FileRefused(std::string(what) + " " + path->string() +
                        " would write over the key script");
    }
  };
  check(options.transcript, "the transcript");
  check(options.sound_log, "the sound log");
  if (!options.shots) return;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(*options.shots, error), end;
       !error && entry != end; entry.increment(error)) {
    if (is_shot_name(entry->path().filename().string()) && is_same_file(entry->path(), script)) {
      throw FileRefused("the shot " + entry->path().string() + " would write over the key script");
    }
  }
}

// The records a replay writes. A record that cannot be written is told once, when it
// fails; the others are still written, and the exit status tells of it at the end.
class Records {
 public:
  bool failed() const { return failed_; }
  void fail(const std::string& line) {
    std::cerr << "vornak-replay: " << line << '\n';
    failed_ = true;
  }
  void write_lines(const std::filesystem::path& path, const char* what,
                   const std::vector<std::string>& lines,
                   std::optional<std::string> last = std::nullopt) {
    CheckedFile file(path);
    for (const auto& line : lines) file.write_line(line, false);
    if (last) file.write_line(*last, false);
    if (!file.close()) {
      fail("cannot write " + std::string(what) + " " + path.string() + ": " + file.failure());
    }
  }

 private:
  bool failed_ = false;
};

int replay(const Options& options) {
  KeyScript script;
  TimeOfDay clock = options.clock.value_or(TimeOfDay{});
  if (options.keys) {
    const ScriptFile keys = read_keys(*options.keys);
    try {
      if (!options.clock) clock = script_clock(keys.text).value_or(clock);
      script = parse_key_script(keys.text);
    } catch (const ScriptError& error) {
      std::cerr << "vornak-replay: " << options.keys->string() << ": " << error.what() << '\n';
      return kBadUsage;
    }
    refuse_writing_over(options, keys.identity);
  }
  if (options.shots) std::filesystem::create_directories(*options.shots);

  // Shots go straight to their files; none are kept, however long the session. After one
  // that cannot be written no more are tried: the folder would have a gap.
  Records records;
  bool shots_failed = false;
  const auto write_shot = [&](const std::filesystem::path& path, const Shot& shot) {
    if (shots_failed) return;
    try {
      write_png(path, shot);
    } catch (const std::runtime_error& error) {
      shots_failed = true;
      records.fail(error.what());
    }
  };
  SimHostOptions host_options;
  host_options.clock = clock;
  host_options.keep_shots = false;
  SimHost host(std::move(script), std::move(host_options));
  if (options.shots) {
    host.set_shot_observer([&, dir = *options.shots](const Shot& shot, std::size_t number) {
      write_shot(shot_path(dir, number), shot);
    });
  }

  int status = run_program(host, TitleScreen);
  if (const auto ran_out = host.script_ran_out()) {
    std::cerr << "vornak-replay: the key script ran out while the program waits for a key (tick "
              << *ran_out / kSoundTickCycles << ")\n";
    status = kScriptRanOut;
  }

  if (options.shots && host.final_shot()) {
    write_shot(*options.shots / "final.png", *host.final_shot());
  }
  if (options.transcript) {
    records.write_lines(*options.transcript, "the transcript", host.transcript(),
                        session_log::end_line(status));
  }
  if (options.sound_log) records.write_lines(*options.sound_log, "the sound log", host.sound_log());
  return records.failed() ? kCannotRecord : status;
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit must fail a save with a message, not kill the program.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    const Options options = parse_options(argc, argv);
    if (options.request == Request::Help) {
      std::cout << kHelp;
      return 0;
    }
    if (options.request == Request::Version) {
      std::cout << "vornak-replay " << kVersion << '\n';
      return 0;
    }
    return replay(options);
  } catch (const UsageError& error) {
    std::cerr << "vornak-replay: " << error.what() << "\nTry 'vornak-replay --help'.\n";
    return kBadUsage;
  } catch (const FileRefused& refused) {
    std::cerr << "vornak-replay: " << refused.what() << '\n';
    return kBadUsage;
  } catch (const std::exception& error) {
    std::cerr << "vornak-replay: " << error.what() << '\n';
    return kCannotRecord;
  }
}
