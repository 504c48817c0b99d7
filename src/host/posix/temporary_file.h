// The files a save writes before they take the target's name.
//
// Where the system allows it (Linux, on most file systems) the new content goes into a file
// with no name at all, which vanishes with the process however it ends; it is given a name
// only for the moment of the rename. Elsewhere it is a named file beside the target. Either
// name is ".NAME.PID-N.tmp" (NAME the target's, PID the saving process's), so a save can find
// those a crashed save left and remove them once their process has gone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/posix/file_descriptor.h"

namespace vornak {

// ".NAME.PID-N.tmp".
std::string temporary_name(std::string_view target_name, pid_t pid, int attempt);
// The PID of a temporary name of `target_name`; nothing when `entry_name` is no such name.
std::optional<pid_t> temporary_owner(std::string_view entry_name, std::string_view target_name);

// Removes the temporary files of `target`'s name in its folder whose process is no longer
// alive; never this process's own, nor one whose process is running (or may be: it cannot be
// told). Whatever cannot be removed stays.
void remove_abandoned_temporaries(const std::filesystem::path& target);

// Removes a half-made file, once it has a name, unless it was kept.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();
  // The file now has this name.
  void take(std::filesystem::path path) { path_ = std::move(path); }
  const std::filesystem::path& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

// A new named file beside `target`, under a temporary name no other file has. Throws
// FileError.
FileDescriptor create_named_beside(const std::filesystem::path& target, TemporaryFile& file);

// A new file without a name in `target`'s folder; nothing (errno set) when the system or the
// file system has no such files, so a named one must do. Throws FileError on other failures.
std::optional<FileDescriptor> create_unnamed_beside(const std::filesystem::path& target);

// Gives the unnamed file `fd` a temporary name beside `target`, into `file`. False (nothing
// named) when the system cannot name such a file here; throws FileError on other failures.
bool name_beside(const FileDescriptor& fd, const std::filesystem::path& target,
                 TemporaryFile& file);

}  // namespace vornak
