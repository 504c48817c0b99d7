/*
 * Converts between Settings, the text of the settings file and the host's options. Reading,
 * writing and editing the text all walk kEntries, so a name is spelled in one place and its reader
 * and writer stand side by side. Parsing lets the last line of a name win, and editing relies on
 * that when it picks the line to rewrite. The functions work on text in memory only; SettingsStore
 * does the reading and writing of the file.
 */
#include "app/settings.h"

#include <array>
#include <optional>
#include <vector>

#include "app/option_values.h"

namespace vornak {
namespace {

// One setting: its name in the file, how it is read and how it is written. An empty text
// leaves the setting out of the file (a window size chosen from the screen).
struct Entry {
  std::string_view name;
  // Throws BadValue when the value does not fit; parse_settings adds the line number and the name.
  void (*read)(std::string_view value, Settings& settings);
  std::string (*write)(const Settings& settings);
};

// The order here is the order of lines in a new file, and of lines appended to an old one. What a
// writer gives must be accepted by the reader beside it, or the program could not read its own
// file.
constexpr std::array kEntries = {
    Entry{"fullscreen", [](std::string_view v, Settings& s) { s.full_screen = yes_no_value(v); },
          [](const Settings& s) { return std::string(yes_no_text(s.full_screen)); }},
    Entry{"window", [](std::string_view v, Settings& s) { s.window = window_value(v); },
          [](const Settings& s) { return s.window ? window_text(*s.window) : std::string(); }},
    Entry{"scaling", [](std::string_view v, Settings& s) { s.scaling = scaling_value(v); },
          [](const Settings& s) { return std::string(scaling_text(s.scaling)); }},
    Entry{"volume", [](std::string_view v, Settings& s) { s.volume = number_value(v, 0, 100); },
          [](const Settings& s) { return std::to_string(s.volume); }},
    Entry{"mute", [](std::string_view v, Settings& s) { s.mute = yes_no_value(v); },
          [](const Settings& s) { return std::string(yes_no_text(s.mute)); }},
    Entry{"speak", [](std::string_view v, Settings& s) { s.speak = yes_no_value(v); },
          [](const Settings& s) { return std::string(yes_no_text(s.speak)); }},
    Entry{"calm", [](std::string_view v, Settings& s) { s.calm = yes_no_value(v); },
          [](const Settings& s) { return std::string(yes_no_text(s.calm)); }},
};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // '\r' counts as blank at the end only, so that files with CRLF line ends read the same as those
  // with LF.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string printable(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string out;
  for (char c : text.substr(0, kLongest)) out += (c >= 32 && c < 127) ? c : '?';
  if (text.size() > kLongest) out += "...";
  return out;
}

}  // namespace

std::string settings_text(const Settings& settings) {
  std::string text =
      "# vornak's settings, written by vornak when they change. The command line's options\n"
      "# change them for one run only.\n";
  for (const Entry& entry : kEntries) {
    const std::string value = entry.write(settings);
    if (!value.empty()) text += std::string(entry.name) + " = " + value + "\n";
  }
  return text;
}

namespace {

// The name a line sets, or nothing for a comment, a blank line or a line without '='.
std::optional<std::string_view> name_set_by(std::string_view line) {
  // The '\n' has to go first, since trimmed() does not strip it and would stop there: "mute =
  // no\r\n" loses '\n' here and '\r' in the next step.
  if (line.ends_with('\n')) line.remove_suffix(1);
  line = trimmed(line);
  if (line.empty() || line.front() == '#') return std::nullopt;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return trimmed(line.substr(0, equals));
}

}  // namespace

std::string edited_settings_text(std::string_view text, const Settings& from, const Settings& to) {
  // The lines with their ends, so that each one not rewritten comes back byte for byte.
  std::vector<std::string> lines;
  for (std::string_view rest = text; !rest.empty();) {
    const auto end = rest.find('\n');
    // The size includes the '\n'; a last line without one takes all that is left.
    const std::size_t size = end == std::string_view::npos ? rest.size() : end + 1;
    lines.emplace_back(rest.substr(0, size));
    rest.remove_prefix(size);
  }
  // The first line decides which line end appended lines get; a rewritten line keeps its own.
  const bool crlf = !lines.empty() && lines.front().ends_with("\r\n");
  const std::string line_end = crlf ? "\r\n" : "\n";
  for (const Entry& entry : kEntries) {
    const std::string value = entry.write(to);
    // Compares the written forms, so a setting that would read the same in the file leaves its
    // lines alone.
    if (value == entry.write(from)) continue;
    // The last line of the name is the one that counts.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A comment or blank line gives no name, and an empty optional never equals one, so such
      // lines are never picked.
      if (name_set_by(lines[i]) == entry.name) last = i;
    }
    // Dropping just the last line would let an earlier one of the same name count again.
    if (value.empty()) {
      // Left out (a window size chosen from the screen): no line of the name may stay.
      std::erase_if(lines,
                    [&](const std::string& line) { return name_set_by(line) == entry.name; });
    } else if (last) {
      std::string& line = lines[*last];
      // A last line without a line end stays without one. The rest of the line is made anew, so
      // "volume=80" becomes "volume = 50" when the volume goes to 50.
      const std::string end = line.ends_with("\r\n") ? "\r\n" : line.ends_with('\n') ? "\n" : "";
      line = std::string(entry.name) + " = " + value + end;
    } else {
      // Without this, appending to a file that ends in "mute = no" would give "mute = novolume =
      // 50".
      if (!lines.empty() && !lines.back().ends_with('\n')) lines.back() += line_end;
      lines.push_back(std::string(entry.name) + " = " + value + line_end);
    }
  }
  std::string edited;
  for (const std::string& line : lines) edited += line;
  return edited;
}

Settings parse_settings(std::string_view text) {
  // Settings the text does not name keep their defaults, so empty text gives the defaults. A throw
  // leaves the caller with nothing half read.
  Settings settings;
  int number = 0;
  while (!text.empty()) {
    // Comments and blank lines count too, so the number matches what an editor shows.
    ++number;
    const auto end = text.find('\n');
    // On a last line without '\n', `end` is npos and substr takes all that is left.
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.empty() || line.front() == '#') continue;
    // Only the first '=' splits, so a second one belongs to the value.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      throw BadValue(where + "'" + printable(line) + "' is not 'name = value'");
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    const Entry* found = nullptr;
    for (const Entry& entry : kEntries) {
      if (entry.name == name) found = &entry;
    }
    if (found == nullptr) throw BadValue(where + "unknown setting '" + printable(name) + "'");
    try {
      found->read(value, settings);
    } catch (const BadValue& bad) {
      throw BadValue(where + "bad value '" + printable(value) + "' for " + std::string(name) +
                     " (expected " + bad.what() + ")");
    }
  }
  return settings;
}

// Fields of the options that are not settings are left as they were.
void put_settings(const Settings& settings, SdlHostOptions& options) {
  options.full_screen = settings.full_screen;
  options.window = settings.window;
  options.scaling = settings.scaling;
  options.volume = settings.volume;
  options.mute = settings.mute;
  options.speak = settings.speak;
  options.calm = settings.calm;
}

Settings settings_of(const SdlHostOptions& options) {
  // Filled by position, so the order must be that of the fields in Settings; two bools swapped
  // would still compile.
  return {options.full_screen, options.window, options.scaling, options.volume,
          options.mute,        options.speak,  options.calm};
}

}  // namespace vornak
