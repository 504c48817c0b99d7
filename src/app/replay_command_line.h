// vornak-replay's command line: its table of options, read by the rule both programs share
// (app/option_parser.h), and --help.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "app/option_parser.h"
#include "port/host.h"

namespace vornak {

struct ReplayOptions {
  std::optional<std::filesystem::path> keys, shots, transcript, sound_log;
  std::optional<TimeOfDay> clock;  // none: the script's own "# clock" line, else midnight
};

using ReplayOption = Option<ReplayOptions>;

// The options, in --help's order.
std::span<const ReplayOption> replay_option_table();

using ReplayCommandLine = ParsedOptions<ReplayOptions>;

// Reads argv; throws UsageError.
ReplayCommandLine parse_replay_command_line(int argc, char** argv);

// The text of --help.
std::string replay_help_text();

}  // namespace vornak
