// vornak.conf on disk: read once at start, written (atomically) when the user changes a
// setting in the running program. A change rewrites only the line of each setting that
// changed, or appends it; comments, blank lines and the order stay as the user wrote them.
// A file that cannot be read or is damaged is reported in one line and ignored, never
// fatal; a damaged one is also never written over, so what the user wrote in it is kept for
// them to mend. Without a place for the file, the first change says so in one line.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/settings.h"
#include "host/sdl/sdl_options.h"

namespace vornak {

class SettingsStore {
 public:
  // Reads the file at `path` (none: nothing is read or kept). `report` gets each one-line
  // message about the file.
  SettingsStore(std::optional<std::filesystem::path> path,
                std::function<void(const std::string&)> report);

  // As read: the defaults when the file is missing, damaged or unreadable.
  const Settings& settings() const { return settings_; }

  // The options the program starts with (the settings with the command line's on top).
  void started(const SdlHostOptions& options) { last_ = settings_of(options); }
  // The user changed something: the settings that differ from before take the new values
  // in the file as it is now, and the file is written if that changed it. Those given on the
  // command line keep their saved values unless the user changes them.
  void changed(const SdlHostOptions& options);

 private:
  // The file's text; nothing when there is none. Throws Unusable.
  std::optional<std::string> read_text() const;
  void read();
  void write(const Settings& before, const Settings& after);

  std::optional<std::filesystem::path> path_;
  std::function<void(const std::string&)> report_;
  Settings settings_;
  Settings last_;
  bool writable_ = true;
  bool said_nowhere_ = false;
};

}  // namespace vornak
