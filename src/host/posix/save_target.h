// Which file a save may replace, and whether it may replace it at all.
//
// The rules, the same for every host's file service:
// - Only a regular file is replaced. A device, a fifo, a socket or a directory of that name
//   is refused (Access), and nothing is written.
// - Through a symbolic link, the file the link names is replaced (in its own folder, keeping
//   the link), only when that is itself a regular file; a link to anything else or to
//   nothing is refused the same way.
// - A file the user may not write is refused (ReadOnly), also for root: a file with no
//   write permission for anyone counts as read-only, whoever saves.
// - No file of that name yet: the save creates it.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace vornak {

struct SaveTarget {
  std::filesystem::path path;         // the file to replace or create
  std::optional<struct stat> status;  // the file's, when it exists
};

// The target of a save to `entry`, the folder's entry for the name. Throws FileError
// (Access or ReadOnly) when the rules above refuse it.
SaveTarget save_target(const std::filesystem::path& entry);

// The user may write the existing regular file `path` whose status is `status`.
bool may_write(const std::filesystem::path& path, const struct stat& status);

}  // namespace vornak
