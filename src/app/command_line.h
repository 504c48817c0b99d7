// vornak's command line: one table of options, read with getopt_long, that also writes
// --help. An option is one entry of the table.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/sdl/sdl_options.h"

namespace vornak {

// A command line that cannot be used; the message names the option or argument.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::string_view name;        // the long name, without "--" (a literal: getopt needs its NUL)
  std::string_view value_name;  // empty: the option takes no value
  std::string_view help;        // one line of --help
  // Puts the value into the options; throws BadValue when it cannot be used.
  void (*apply)(std::string_view value, SdlHostOptions& options);
};

// The options that set the window, the sound and the session, in --help's order.
std::span<const OptionSpec> option_table();

struct CommandLine {
  enum class Action : std::uint8_t { Run, Help, Version } action = Action::Run;
  // The options given, each with its value, in their order; already checked.
  std::vector<std::pair<const OptionSpec*, std::string>> given;
};

// Reads argv; throws UsageError. The program's name is argv[0] of no interest.
CommandLine parse_command_line(int argc, char** argv);

// The given options on top of `options` (the settings'), the later of two winning.
void apply(const CommandLine& command_line, SdlHostOptions& options);

// The text of --help.
std::string help_text();

}  // namespace vornak
