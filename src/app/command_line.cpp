#include "app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>

#include "app/option_values.h"

namespace vornak {
namespace {

constexpr std::array kOptions = {
    OptionSpec{"fullscreen", "", "start in full screen (Alt+Enter or F11 switches)",
               [](std::string_view, SdlHostOptions& o) { o.full_screen = true; }},
    OptionSpec{"window", "WxH", "the window's size in pixels, such as 1280x960",
               [](std::string_view v, SdlHostOptions& o) {
                 o.window = window_value(v);
                 o.scale.reset();
               }},
    OptionSpec{"scale", "N", "the window N times 640 x 480 (1 to 8)",
               [](std::string_view v, SdlHostOptions& o) {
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
               [](std::string_view v, SdlHostOptions& o) { o.record = std::string(v); }},
    OptionSpec{"play", "FILE", "type a key script in the window, with its timing",
               [](std::string_view v, SdlHostOptions& o) { o.play = std::string(v); }},
    OptionSpec{"speak", "", "speak prompts, text and typed lines (speech-dispatcher)",
               [](std::string_view, SdlHostOptions& o) { o.speak = true; }},
    OptionSpec{"calm", "", "a dark background instead of the title's flashing one",
               [](std::string_view, SdlHostOptions& o) { o.calm = true; }},
};

// getopt_long's codes: the table's entries from 1 on, then these.
constexpr int kHelp = 1000;
constexpr int kVersion = 1001;

constexpr std::string_view kUsage = "Usage: vornak [OPTION]...\n";

std::string dashed(std::string_view name) {
  return "--" + std::string(name);
}

// The option getopt_long stopped at, as the user wrote it, without any "=VALUE".
std::string written(int argc, char** argv) {
  const std::string_view arg = optind > 0 && optind <= argc ? argv[optind - 1] : "";
  return std::string(arg.substr(0, arg.find('=')));
}

}  // namespace

std::span<const OptionSpec> option_table() {
  return kOptions;
}

CommandLine parse_command_line(int argc, char** argv) {
  std::vector<option> longs;
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    const bool takes_value = !kOptions[i].value_name.empty();
    longs.push_back({kOptions[i].name.data(), takes_value ? required_argument : no_argument,
                     nullptr, static_cast<int>(i + 1)});
  }
  longs.push_back({"help", no_argument, nullptr, kHelp});
  longs.push_back({"version", no_argument, nullptr, kVersion});
  longs.push_back({nullptr, 0, nullptr, 0});

  CommandLine result;
  SdlHostOptions checked;
  optind = 0;  // start afresh (glibc), whoever read a command line before
  opterr = 0;  // the messages are ours
  for (;;) {
    const int code = getopt_long(argc, argv, ":", longs.data(), nullptr);
    if (code == -1) break;
    if (code == kHelp || code == kVersion) {
      if (result.action == CommandLine::Action::Run) {
        result.action = code == kHelp ? CommandLine::Action::Help : CommandLine::Action::Version;
      }
      continue;
    }
    if (code == ':') {
      throw UsageError("option '" + written(argc, argv) + "' needs a value");
    }
    if (code == '?') {
      if (optopt > 0 && optopt <= static_cast<int>(kOptions.size())) {
        throw UsageError("option '" + dashed(kOptions[optopt - 1].name) + "' takes no value");
      }
      if (optopt == kHelp || optopt == kVersion) {
        throw UsageError("option '" + written(argc, argv) + "' takes no value");
      }
      const std::string name = written(argc, argv);
      std::string candidates;
      for (const option& o : longs) {
        if (o.name != nullptr && name.size() > 2 &&
            std::string_view(o.name).starts_with(name.substr(2))) {
          candidates += (candidates.empty() ? "" : ", ") + dashed(o.name);
        }
      }
      if (candidates.find(',') != std::string::npos) {
        throw UsageError("ambiguous option '" + name + "' (" + candidates + ")");
      }
      throw UsageError("unknown option '" + name + "'");
    }
    const OptionSpec& spec = kOptions[static_cast<std::size_t>(code - 1)];
    const std::string value = optarg != nullptr ? optarg : "";
    try {
      spec.apply(value, checked);
    } catch (const BadValue& bad) {
      throw UsageError("bad value '" + value + "' for " + dashed(spec.name) + " (expected " +
                       bad.what() + ")");
    }
    result.given.emplace_back(&spec, value);
  }
  if (optind < argc) throw UsageError("unexpected argument '" + std::string(argv[optind]) + "'");
  return result;
}

void apply(const CommandLine& command_line, SdlHostOptions& options) {
  for (const auto& [spec, value] : command_line.given) spec->apply(value, options);
}

std::string help_text() {
  std::string text(kUsage);
  text +=
      "Ask the Vornak ball a question, in a window of its own.\n"
      "\n";
  const auto line = [&](std::string_view name, std::string_view value, std::string_view help) {
    std::string left = "  " + dashed(name);
    if (!value.empty()) left += " " + std::string(value);
    left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
    text += left + std::string(help) + "\n";
  };
  for (const OptionSpec& spec : kOptions) line(spec.name, spec.value_name, spec.help);
  line("help", "", "show this text and end");
  line("version", "", "show the version and end");
  text +=
      "\n"
      "Full screen, the window's size, the scaling, the volume, mute, speech and the\n"
      "calm picture are kept in $XDG_CONFIG_HOME/vornak/vornak.conf (else\n"
      "~/.config/vornak/vornak.conf); the options above change them for one run only.\n"
      "\n"
      "Warning: the title flashes the whole picture, from white to black about twice a\n"
      "second for three seconds; --calm shows it on a dark background.\n"
      "\n"
      "Keys besides the program's own: Alt+Enter or F11 switches full screen;\n"
      "PrintScreen or Alt+S saves the picture in $XDG_PICTURES_DIR/vornak (else\n"
      "~/Pictures/vornak); Ctrl+Shift+V types the clipboard and the middle mouse\n"
      "button the selection, each line break an Enter.\n";
  return text;
}

}  // namespace vornak
