// vornak's command line: one table of options, read by the rule both programs share
// (app/option_parser.h), that also writes --help. An option is one entry of the table.
#pragma once

#include <span>
#include <string>

#include "app/option_parser.h"
#include "host/sdl/sdl_options.h"

namespace vornak {

using OptionSpec = Option<SdlHostOptions>;

// The options that set the window, the sound and the session, in --help's order.
std::span<const OptionSpec> option_table();

// What the command line asked for, and the options given with their values, in their
// order; each already checked.
using CommandLine = ParsedOptions<SdlHostOptions>;

// Reads argv; throws UsageError. The program's name is argv[0], of no interest.
CommandLine parse_command_line(int argc, char** argv);

// The given options on top of `options` (the settings'), the later of two winning.
void apply(const CommandLine& command_line, SdlHostOptions& options);

// The text of --help.
std::string help_text();

}  // namespace vornak
