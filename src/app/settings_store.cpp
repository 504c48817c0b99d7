#include "app/settings_store.h"

#include <array>
#include <system_error>

#include "app/option_values.h"
#include "host/posix/posix_files.h"

namespace vornak {
namespace {

// More than any settings file holds; a larger one is no settings file.
constexpr std::size_t kLargestFile = 64 * 1024;

std::string fault_text(FileFault fault) {
  switch (fault) {
    case FileFault::NotFound:
      return "not found";
    case FileFault::Access:
      return "permission denied, or not a plain file";
    case FileFault::Sharing:
      return "the file is busy";
    case FileFault::ReadOnly:
      return "the file may not be written";
    case FileFault::DiskFull:
      return "the disk is full";
    case FileFault::OutOfMemory:
      return "out of memory";
  }
  return "cannot be used";
}

}  // namespace

SettingsStore::SettingsStore(std::optional<std::filesystem::path> path,
                             std::function<void(const std::string&)> report)
    : path_(std::move(path)), report_(std::move(report)) {
  if (path_) read();
  last_ = settings_;
}

void SettingsStore::read() {
  const std::string where = path_->string() + ": ";
  std::string text;
  try {
    PosixFiles folder(path_->parent_path());
    const auto reader = folder.open_for_reading(path_->filename().string());
    std::array<char, 4096> buffer{};
    while (const std::size_t n = reader->read_some(buffer)) {
      text.append(buffer.data(), n);
      if (text.size() > kLargestFile) {
        writable_ = false;
        report_(where + "too large for a settings file; it is ignored and left as it is");
        return;
      }
    }
  } catch (const FileError& error) {
    if (error.fault == FileFault::NotFound) return;  // nothing saved yet
    writable_ = false;
    report_(where + "cannot be read (" + fault_text(error.fault) + "); the settings are ignored");
    return;
  }
  try {
    settings_ = parse_settings(text);
  } catch (const BadValue& bad) {
    writable_ = false;
    report_(where + bad.what() + "; the settings are ignored and the file is left as it is");
  }
}

void SettingsStore::changed(const SdlHostOptions& options) {
  const Settings now = settings_of(options);
  Settings updated = settings_;
  if (now.full_screen != last_.full_screen) updated.full_screen = now.full_screen;
  if (now.window != last_.window) updated.window = now.window;
  if (now.scaling != last_.scaling) updated.scaling = now.scaling;
  if (now.volume != last_.volume) updated.volume = now.volume;
  if (now.mute != last_.mute) updated.mute = now.mute;
  last_ = now;
  if (updated == settings_) return;
  settings_ = updated;
  write();
}

void SettingsStore::write() {
  if (!path_ || !writable_) return;
  std::error_code error;
  std::filesystem::create_directories(path_->parent_path(), error);
  try {
    PosixFiles(path_->parent_path()).replace(path_->filename().string(), settings_text(settings_));
  } catch (const FileError& failure) {
    // Said once: a program that cannot save its settings still runs as well.
    writable_ = false;
    report_("cannot save the settings in " + path_->string() + " (" + fault_text(failure.fault) +
            ")");
  }
}

}  // namespace vornak
