/*
 * Holds the replay program's options in one table, which serves both the parsing and the --help
 * text. Parsing hands the table to parse_options; an entry's function takes the text of a value
 * and stores the result in ReplayOptions. Nothing here reads the script or writes a record: the
 * entries only note the paths for the replay to use later.
 */
#include "app/replay_command_line.h"

#include <array>

#include "host/common/key_script.h"
#include "host/system/arguments.h"

namespace vornak {
namespace {

// The order here is the order in --help. The names also decide how far an option can be shortened:
// "--s" begins both shots and sound-log, while "--sh" begins shots alone, so a new name can make a
// short form that people use ambiguous.
constexpr std::array kOptions = {
    ReplayOption{"keys", "FILE", "the key script (none: no keys at all)",
                 [](std::string_view v, ReplayOptions& o) { o.keys = path_from_argument(v); }},
    ReplayOption{"clock", "HH:MM:SS.hh",
                 "the time of day at start (default: the script's first line '# clock "
                 "HH:MM:SS.hh', as vornak --record writes, else 00:00:00.00)",
                 [](std::string_view v, ReplayOptions& o) {
                   // A clock left unset makes replay() look for the script's own clock line and
                   // then fall back to midnight; a value stored here is used instead of both.
                   const auto clock = parse_clock(v);
                   if (!clock) throw BadValue("HH:MM:SS.hh");
                   o.clock = *clock;
                 }},
    ReplayOption{"shots", "DIR",
                 "write DIR/0001.png, 0002.png ... at each wait for typed input, and "
                 "DIR/final.png as the program ends",
                 [](std::string_view v, ReplayOptions& o) { o.shots = path_from_argument(v); }},
    ReplayOption{
        "transcript", "FILE",
        "per prompt 'TICK ROW COLUMN PROMPT', per wait for any key 'TICK KEY'; "
        "last 'END STATUS'",
        [](std::string_view v, ReplayOptions& o) { o.transcript = path_from_argument(v); }},
    ReplayOption{"sound-log", "FILE", "per sound entry: 'TICK FREQUENCY_HZ DURATION_TICKS'",
                 [](std::string_view v, ReplayOptions& o) { o.sound_log = path_from_argument(v); }},
};

// Where each option's text begins in --help.
constexpr std::size_t kHelpColumn = 24;

}  // namespace

std::span<const ReplayOption> replay_option_table() {
  // The array has static storage, so the span stays valid for the whole run.
  return kOptions;
}

ReplayCommandLine parse_replay_command_line(int argc, char** argv) {
  return parse_options(replay_option_table(), argc, argv);
}

std::string replay_help_text() {
  std::string text =
      "Usage: vornak-replay [OPTION]...\n"
      "Runs vornak on virtual time with keys from a script, in the current directory.\n"
      "\n";
  text += help_entries(replay_option_table(), kHelpColumn, "show this text", "show the version");
  // The exit statuses told here are kBadUsage, kScriptRanOut and kCannotRecord in
  // vornak_replay.cpp; a change to one of them must be made in both places.
  text +=
      "\n"
      "Key script: each line is typed, then Enter, when the program next waits for\n"
      "typed input. These send one key: {Enter} {Esc} {Backspace} {Tab} {Left} {Right}\n"
      "{Up} {Down} {Home} {End} {Ins} {Del} {PgUp} {PgDn} {F1}..{F12}\n"
      "{Ctrl+A}..{Ctrl+Z} {Ctrl+Left} {Ctrl+Right} {Ctrl+Home} {Ctrl+End} {Ctrl+PgUp}\n"
      "{Ctrl+PgDn} {Shift+Tab} {Shift+F1}..{Shift+F12} {Alt+A}..{Alt+Z}\n"
      "{Alt+0}..{Alt+9} {Ctrl+\\} {Ctrl+]} {Ctrl+^} {Ctrl+_} {Shift} {Ctrl} {Alt}\n"
      "{Break}. {{ types a brace, {#} and {@} their characters; a line ending in\n"
      "{NoEnter} gets no Enter. '@at SECONDS' makes the next line go down at that\n"
      "virtual time since start, '@wait SECONDS' that long after the previous line.\n"
      "Lines starting with '#' are comments; a first line '# clock HH:MM:SS.hh' gives\n"
      "the time of day at start.\n"
      "\n"
      "Options may be shortened to any beginning only one of them has (--k for\n"
      "--keys); a value follows as the next argument or after '=' (--keys=FILE).\n"
      "\n"
      "Exit status: the program's own; 2 for a bad option or script line; 3 when the\n"
      "script runs out while the program waits for a key; 1 when a record cannot be\n"
      "written.\n";
  return text;
}

}  // namespace vornak
