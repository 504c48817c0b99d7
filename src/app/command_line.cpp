/*
 * Describes vornak's options as a table of setters on SdlHostOptions and passes that table to the
 * shared parser and help writer. Parsing runs each setter once on a scratch object to check its
 * value and remembers the entry; apply() later runs the remembered setters on the caller's
 * options. A setter can therefore run twice and should do nothing but set fields.
 */
#include "app/command_line.h"

#include <array>

#include "app/option_values.h"
#include "host/system/arguments.h"
#include "host/system/help_notes.h"

namespace vornak {
namespace {

// An empty second field means the option takes no value. Parsed command lines keep pointers to
// these entries, so the table must live as long as they do; its order is the order in --help.
constexpr std::array kOptions = {
    OptionSpec{"fullscreen", "", "start in full screen (Alt+Enter or F11 switches)",
               [](std::string_view, SdlHostOptions& o) { o.full_screen = true; }},
    OptionSpec{"window", "WxH", "the window's size in pixels, such as 1280x960",
               [](std::string_view v, SdlHostOptions& o) {
                 // Size and scale cancel each other, so --scale 2 --window 800x600 leaves only the
                 // window size. The value is converted first, so one that throws leaves both
                 // fields as they were.
                 o.window = window_value(v);
                 o.scale.reset();
               }},
    OptionSpec{"scale", "N", "the window N times 640 x 480 (1 to 8)",
               [](std::string_view v, SdlHostOptions& o) {
                 // The help text above spells out the limits, so a change of kLargestScale needs a
                 // change there.
                 o.scale = number_value(v, 1, kLargestScale);
                 o.window.reset();
               }},
    OptionSpec{"scaling", "MODE", "how the picture fills the window: sharp, integer, nearest",
               [](std::string_view v, SdlHostOptions& o) { o.scaling = scaling_value(v); }},
    OptionSpec{"volume", "N", "the speaker's loudness in per cent (0 to 100)",
               [](std::string_view v, SdlHostOptions& o) { o.volume = number_value(v, 0, 100); }},
    OptionSpec{"mute", "", "no sound; the timing stays the same",
               [](std::string_view, SdlHostOptions& o) { o.mute = true; }},
    OptionSpec{"record", "FILE", "write the session as a key script for vornak-replay",
               [](std::string_view v, SdlHostOptions& o) { o.record = path_from_argument(v); }},
    OptionSpec{"play", "FILE", "type a key script in the window, with its timing",
               [](std::string_view v, SdlHostOptions& o) { o.play = path_from_argument(v); }},
    OptionSpec{"speak", "", "speak prompts, text and typed lines (speech-dispatcher)",
               [](std::string_view, SdlHostOptions& o) { o.speak = true; }},
    OptionSpec{"calm", "", "a dark background instead of the title's flashing one",
               [](std::string_view, SdlHostOptions& o) { o.calm = true; }},
};

constexpr std::string_view kUsage = "Usage: vornak [OPTION]...\n";

// Where each option's text begins in --help.
constexpr std::size_t kHelpColumn = 22;

}  // namespace

std::span<const OptionSpec> option_table() {
  return kOptions;
}

CommandLine parse_command_line(int argc, char** argv) {
  return parse_options(option_table(), argc, argv);
}

void apply(const CommandLine& command_line, SdlHostOptions& options) {
  apply_options(command_line, options);
}

std::string help_text() {
  std::string text(kUsage);
  text +=
      "Ask the Vornak ball a question, in a window of its own.\n"
      "\n";
  text += help_entries(option_table(), kHelpColumn, "show this text and end",
                       "show the version and end");
  // The --vol example holds only while no other option begins with those letters.
  text +=
      "\n"
      "Options may be shortened to any beginning only one of them has (--vol for\n"
      "--volume); a value follows as the next argument or after '=' (--volume=40).\n"
      "\n";
  text += settings_help();
  text +=
      "\n"
      "Warning: the title flashes the whole picture, from white to black about twice a\n"
      "second for three seconds; --calm shows it on a dark background.\n"
      "\n";
  text += keys_help();
  // With nothing missing, the blank line is left out too.
  if (const std::string_view missing = missing_help(); !missing.empty()) {
    text += "\n";
    text += missing;
  }
  return text;
}

}  // namespace vornak
