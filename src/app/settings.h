// The settings vornak keeps between runs: full screen, the window's size, the scaling, the
// volume, mute, speech and the calm picture, as "name = value" lines in vornak.conf.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/sdl/sdl_options.h"

namespace vornak {

struct Settings {
  bool full_screen = false;
  std::optional<WindowSize> window;  // none: chosen from the screen
  Scaling scaling = Scaling::Sharp;
  int volume = 100;
  bool mute = false;
  bool speak = false;
  bool calm = false;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The file's text; its first lines say what it is.
std::string settings_text(const Settings& settings);

// The file's text `text`, which reads as `from`, changed to read as `to`: each setting whose
// value differs has its line rewritten (the last one of its name, which is the one that
// counts), or appended when the file has none; every other line stays byte for byte.
std::string edited_settings_text(std::string_view text, const Settings& from, const Settings& to);

// Reads the file's text; throws BadValue naming the line and what is wrong with it.
Settings parse_settings(std::string_view text);

// What the settings set in the real host, and back.
void put_settings(const Settings& settings, SdlHostOptions& options);
Settings settings_of(const SdlHostOptions& options);

}  // namespace vornak
