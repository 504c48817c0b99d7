/*
 * Turns command-line arguments into calls of a callback and lays out help entries, knowing options
 * only by name and whether they take a value. read_options() splits each argument at '=', lets
 * find_key() resolve a possibly shortened name, then hands the key's index and value to take.
 * Misuse throws UsageError, by which time the options before it have already reached take.
 */
#include "app/option_parser.h"

#include <algorithm>

namespace vornak {
namespace {

constexpr std::string_view kHelpName = "help";
constexpr std::string_view kVersionName = "version";
constexpr std::size_t kHelpWidth = 79;  // the widest line of --help, for an 80-column terminal

std::string dashed(std::string_view name) {
  return "--" + std::string(name);
}

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// The keys with --help and --version after them, so that they are matched, shortened and
// named among the candidates of an ambiguous name like the others.
std::vector<OptionKey> all_keys(std::span<const OptionKey> keys) {
  std::vector<OptionKey> all(keys.begin(), keys.end());
  // Added at the end so the caller's indexes stay the same; read_options() answers these two
  // itself and never passes them to take.
  all.push_back({kHelpName, false});
  all.push_back({kVersionName, false});
  return all;
}

// The entry `name` stands for: the one it spells out, else the only one it begins.
std::size_t find_key(const std::vector<OptionKey>& keys, std::string_view name,
                     std::string_view written) {
  std::vector<std::size_t> begun;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // An exact name wins at once, even where longer names begin with it. A shortened one must fit
    // a single key: \"scal\" fits both scale and scaling and is ambiguous.
    if (keys[i].name == name) return i;
    if (!name.empty() && keys[i].name.starts_with(name)) begun.push_back(i);
  }
  if (begun.size() == 1) return begun.front();
  if (begun.empty()) throw UsageError("unknown option " + quoted(written));
  std::string candidates;
  for (const std::size_t i : begun) {
    candidates += (candidates.empty() ? "" : ", ") + dashed(keys[i].name);
  }
  throw UsageError("ambiguous option " + quoted(written) + " (" + candidates + ")");
}

}  // namespace

Request read_options(std::span<const OptionKey> keys, std::span<char* const> args,
                     const std::function<void(std::size_t, std::string_view)>& take) {
  const std::vector<OptionKey> all = all_keys(keys);
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string_view arg = args[at];
    if (arg == "--") {
      if (at + 1 < args.size()) throw UsageError("unexpected argument " + quoted(args[at + 1]));
      break;
    }
    if (arg.size() < 2 || arg.front() != '-')
      throw UsageError("unexpected argument " + quoted(arg));
    // Only the first '=' splits, so a value may contain more of them. Without one, equals is npos
    // and substr takes the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string_view written = arg.substr(0, equals);
    if (arg[1] != '-' || written.size() == 2) throw UsageError("unknown option " + quoted(written));

    const std::size_t index = find_key(all, written.substr(2), written);
    const OptionKey& key = all[index];
    if (!key.takes_value) {
      if (equals != std::string_view::npos) {
        throw UsageError("option " + quoted(dashed(key.name)) + " takes no value");
      }
      // Earlier options have gone through take by now, so a bad value before --help is still an
      // error.
      if (key.name == kHelpName) return Request::Help;
      if (key.name == kVersionName) return Request::Version;
      take(index, "");
      continue;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      // --volume= gives an empty value and does not take the next argument.
      value = arg.substr(equals + 1);
    } else if (at + 1 < args.size()) {
      value = args[++at];
    } else {
      throw UsageError("option " + quoted(dashed(key.name)) + " needs a value");
    }
    try {
      take(index, value);
    } catch (const BadValue& bad) {
      throw UsageError("bad value " + quoted(value) + " for " + dashed(key.name) + " (expected " +
                       bad.what() + ")");
    }
  }
  return Request::Run;
}

std::string help_entry(std::string_view name, std::string_view value_name, std::string_view help,
                       std::size_t column) {
  std::string text = "  " + dashed(name);
  if (!value_name.empty()) text += " " + std::string(value_name);
  // A name too long for the column has its text on the next line.
  std::size_t line_start = 0;
  // Keeps at least one blank between name and text: with column 22, up to 21 characters stay on
  // the line. The resize below therefore only pads and never cuts.
  if (text.size() + 1 > column) {
    text += '\n';
    line_start = text.size();
  }
  text.resize(line_start + column, ' ');
  bool first_word = true;
  for (std::size_t start = 0; start < help.size();) {
    // A form in quotes, 'TICK KEY', stays on one line.
    std::size_t end = start;
    // An unclosed quote makes find() return npos, which min() turns into the end of the text.
    // Otherwise the word runs on from the closing quote to the next blank, taking punctuation
    // along.
    if (help[start] == '\'') end = std::min(help.find('\'', start + 1), help.size());
    end = std::min(help.find(' ', end), help.size());
    const std::string_view word = help.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // The first word on a line is placed even when too long, since breaking before it would only
    // leave an empty line.
    if (!first_word && text.size() - line_start + 1 + word.size() > kHelpWidth) {
      text += '\n';
      line_start = text.size();
      text.resize(line_start + column, ' ');
      first_word = true;
    }
    if (!first_word) text += ' ';
    text += word;
    first_word = false;
  }
  return text + '\n';
}

}  // namespace vornak
