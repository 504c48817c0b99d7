// How the real host sets up its window and its speaker: the settings file's values with the
// command line's on top. The defaults are the program as it always was.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "host/common/key_script.h"
#include "host/common/picture/scaling.h"

namespace vornak {

struct SdlHostOptions {
  bool full_screen = false;
  std::optional<WindowSize> window;  // the window's size; none: chosen from the screen
  std::optional<int> scale;          // the picture as a whole multiple of 640 x 480
  Scaling scaling = Scaling::Sharp;
  int volume = 100;  // per cent of the speaker's full level
  bool mute = false;

  std::optional<std::filesystem::path> record;  // write the session as a key script
  std::optional<std::filesystem::path> play;    // type a key script with its timing
  // Its lines, read and parsed once before the window opens, and its "# clock" line's time.
  std::optional<KeyScript> played_keys;
  std::optional<TimeOfDay> played_clock;
  bool speak = false;  // speak prompts and text through speech-dispatcher
  bool calm = false;   // soften the picture's flashing background changes

  // Told when the user changes something the settings keep (full screen, the window's
  // size), with the options as they now are.
  std::function<void(const SdlHostOptions&)> changed;
};

}  // namespace vornak
