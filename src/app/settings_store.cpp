/*
 * Reads the settings file once at construction and brings later changes into it. A change is found
 * by comparing the options with last_, the state at the previous call, and is then laid over what
 * the file says at that moment, not over what was read at start. started() must run after the
 * command line is applied and before the first changed(), or the command line's values would count
 * as changes by the user. Once writable_ turns false nothing sets it back, so no more saving is
 * tried in that run.
 */
#include "app/settings_store.h"

#include <array>
#include <system_error>

#include "app/option_values.h"
#include "host/system/folder_files.h"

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
  // Reached only by a value outside the cases above.
  return "cannot be used";
}

// A file that cannot be read, or is too large to be a settings file.
struct Unusable {
  std::string why;
};

// `settings` with the settings that differ between `before` and `after` set as in `after`.
Settings with_changes(Settings settings, const Settings& before, const Settings& after) {
  if (after.full_screen != before.full_screen) settings.full_screen = after.full_screen;
  if (after.window != before.window) settings.window = after.window;
  if (after.scaling != before.scaling) settings.scaling = after.scaling;
  if (after.volume != before.volume) settings.volume = after.volume;
  if (after.mute != before.mute) settings.mute = after.mute;
  return settings;
}

}  // namespace

SettingsStore::SettingsStore(std::optional<std::filesystem::path> path,
                             std::function<void(const std::string&)> report)
    : path_(std::move(path)), report_(std::move(report)) {
  if (path_) read();
  // Stands until started() replaces it with the options the program really runs with.
  last_ = settings_;
}

// Needs path_ to be set; both callers make sure of it.
std::optional<std::string> SettingsStore::read_text() const {
  std::string text;
  try {
    FolderFiles folder(path_->parent_path());
    const auto reader = folder.open_for_reading(path_->filename().string());
    std::array<char, 4096> buffer{};
    while (const std::size_t n = reader->read_some(buffer)) {
      text.append(buffer.data(), n);
      // Checked after each piece, so a huge file is given up early; exactly 65536 bytes still
      // pass. Unusable is not a FileError, so the catch below lets it through to the caller.
      if (text.size() > kLargestFile) throw Unusable{"too large for a settings file"};
    }
  } catch (const FileError& error) {
    if (error.fault == FileFault::NotFound) return std::nullopt;  // nothing saved yet
    throw Unusable{"cannot be read (" + fault_text(error.fault) + ")"};
  }
  return text;
}

void SettingsStore::read() {
  const std::string where = path_->string() + ": ";
  std::optional<std::string> text;
  try {
    text = read_text();
  } catch (const Unusable& unusable) {
    writable_ = false;
    report_(where + unusable.why +
            (unusable.why.starts_with("too large") ? "; it is ignored and left as it is"
                                                   : "; the settings are ignored"));
    return;
  }
  if (!text) return;
  try {
    // Assigned only if the whole text parses, so after a bad line settings_ still holds the
    // defaults.
    settings_ = parse_settings(*text);
  } catch (const BadValue& bad) {
    writable_ = false;
    report_(where + bad.what() + "; the settings are ignored and the file is left as it is");
  }
}

void SettingsStore::changed(const SdlHostOptions& options) {
  const Settings now = settings_of(options);
  const Settings before = last_;
  // Moves on whether or not the write succeeds, so the next call compares with this state. With 80
  // saved and a volume of 30 from the command line, muting finds 30 on both sides and leaves the
  // saved 80 alone.
  last_ = now;
  if (with_changes(before, before, now) == before) return;
  write(before, now);
}

void SettingsStore::write(const Settings& before, const Settings& after) {
  if (!path_) {
    if (!said_nowhere_) {
      report_(
          "nowhere to keep the settings (HOME and XDG_CONFIG_HOME are not set); changes "
          "last for this run only");
    }
    said_nowhere_ = true;
    return;
  }
  // The reason was reported when writable_ was cleared, so nothing more is said here.
  if (!writable_) return;
  // The file as it is now, so that what the user wrote in it meanwhile stays too.
  const std::string where = path_->string() + ": ";
  std::optional<std::string> text;
  Settings in_file;
  try {
    text = read_text();
    // With no file yet, in_file stays at the defaults.
    if (text) in_file = parse_settings(*text);
  } catch (const Unusable& unusable) {
    writable_ = false;
    report_(where + unusable.why + "; the settings are not saved");
    return;
  } catch (const BadValue& bad) {
    writable_ = false;
    report_(where + bad.what() + "; the settings are not saved and the file is left as it is");
    return;
  }
  const Settings wanted = with_changes(in_file, before, after);
  // The file already reads as wanted. This also means that no file is made just to hold the
  // defaults.
  if (wanted == in_file) return;
  std::error_code error;
  // The error is not looked at here; a FileError from the replacement below is what gets reported.
  std::filesystem::create_directories(path_->parent_path(), error);
  try {
    FolderFiles(path_->parent_path())
        .replace(path_->filename().string(),
                 text ? edited_settings_text(*text, in_file, wanted) : settings_text(wanted));
  } catch (const FileError& failure) {
    // Said once: a program that cannot save its settings still runs as well.
    writable_ = false;
    report_("cannot save the settings in " + path_->string() + " (" + fault_text(failure.fault) +
            ")");
  }
}

}  // namespace vornak
