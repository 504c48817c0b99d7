// vornak.conf on disk: read once at start, written (atomically) when the user changes a
// setting in the running program. A file that cannot be read or is damaged is reported in
// one line and ignored, never fatal; a damaged one is also never written over, so what the
// user wrote in it is kept for them to mend.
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
  // The user changed something: the settings that differ from before take the new values,
  // and the file is written if that changed it. Those given on the command line keep their
  // saved values unless the user changes them.
  void changed(const SdlHostOptions& options);

 private:
  void read();
  void write();

  std::optional<std::filesystem::path> path_;
  std::function<void(const std::string&)> report_;
  Settings settings_;
  Settings last_;
  bool writable_ = true;
};

}  // namespace vornak
