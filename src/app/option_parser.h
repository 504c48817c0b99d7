// The command-line rule vornak and vornak-replay share, each with its own table of options.
//
// Options are long ones only, "--name". A name may be shortened to any beginning that only
// one option has ("--vol" for --volume); a name written out in full is that option even
// where it begins another ("--scale" beside --scaling). A value follows as the next argument
// ("--keys FILE", whatever FILE looks like) or after '=' ("--keys=FILE"). The arguments are
// read in order: the first --help or --version ends the reading (what follows is not
// looked at), the first that cannot be used ends it with a UsageError, "--" ends the
// options. Every option may be given again; each is applied in turn, so the later wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vornak {

// A command line that cannot be used; the message names the option or argument. The
// programs print it as "PROGRAM: MESSAGE", then "Try 'PROGRAM --help'.", and end with 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A value that cannot be used; the message says what was expected.
struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One option of a program, for a `Target` that holds what the options set.
template <typename Target>
struct Option {
  std::string_view name;        // the long name, without "--"
  std::string_view value_name;  // empty: the option takes no value
  std::string_view help;        // its text in --help, wrapped to fit there
  // Puts the value into `target`; throws BadValue when it cannot be used.
  void (*apply)(std::string_view value, Target& target);
};

enum class Request : std::uint8_t { Run, Help, Version };

// What the parser needs of a table entry.
struct OptionKey {
  std::string_view name;
  bool takes_value = false;
};

// Reads `args` (argv without the program's name) by the rule above against `keys`, which
// --help and --version join. Calls `take(index into keys, value)` for each option in turn;
// a BadValue it throws becomes the UsageError naming the value and the option.
Request read_options(std::span<const OptionKey> keys, std::span<char* const> args,
                     const std::function<void(std::size_t, std::string_view)>& take);

// One option's entry in --help: "  --name VALUE", the text from `column` on, wrapped
// between words (a form in single quotes kept whole) before the 80th column, each further
// line indented to `column`.
std::string help_entry(std::string_view name, std::string_view value_name, std::string_view help,
                       std::size_t column);

// What a program's command line asked for, with its options in their order, each value
// already checked once.
template <typename Target>
struct ParsedOptions {
  Request request = Request::Run;
  std::vector<std::pair<const Option<Target>*, std::string>> given;
};

template <typename Target>
ParsedOptions<Target> parse_options(std::span<const Option<Target>> table, int argc, char** argv) {
  std::vector<OptionKey> keys;
  keys.reserve(table.size());
  for (const auto& option : table) keys.push_back({option.name, !option.value_name.empty()});
  ParsedOptions<Target> parsed;
  Target checked{};
  const std::span<char* const> args(argv + (argc > 0 ? 1 : 0),
                                    static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  parsed.request = read_options(keys, args, [&](std::size_t index, std::string_view value) {
    table[index].apply(value, checked);
    parsed.given.emplace_back(&table[index], std::string(value));
  });
  return parsed;
}

// The given options applied to `target` in their order.
template <typename Target>
void apply_options(const ParsedOptions<Target>& parsed, Target& target) {
  for (const auto& [option, value] : parsed.given) option->apply(value, target);
}

// The entries of a table in --help, then --help's and --version's.
template <typename Target>
std::string help_entries(std::span<const Option<Target>> table, std::size_t column,
                         std::string_view help_help, std::string_view version_help) {
  std::string text;
  for (const auto& option : table) {
    text += help_entry(option.name, option.value_name, option.help, column);
  }
  text += help_entry("help", "", help_help, column);
  text += help_entry("version", "", version_help, column);
  return text;
}

}  // namespace vornak
