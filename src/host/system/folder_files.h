// The program's files in a folder of the machine's file system, for the hosts that run on
// one. One declaration for every system; the build chooses the implementation
// (host/posix/folder_files.cpp, over PosixFiles, or host/windows/windows_files.cpp).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "port/host.h"

namespace vornak {

class FolderFiles final : public FileService {
 public:
  explicit FolderFiles(std::filesystem::path folder = ".") : folder_(std::move(folder)) {}

  // A pipe, a device or a directory of that name is refused (Access) without waiting.
  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override;
  // The new content goes into a file of its own beside the old one, reaches the disk, and
  // only then takes the old one's name (through a symbolic link, the name of the file it
  // points to, which must be a plain file). Temporary files of that name left by saves whose
  // process has gone are removed first. A file the user may not write is refused ("Permission
  // denied"); on Windows one marked read-only.
  void replace(std::string_view name, std::string_view content) override;

  // The path a read and a save of `name` use: on POSIX, the name in other letter cases when
  // only that is there. Where nothing is there yet, the one a save would make.
  std::filesystem::path path_of(std::string_view name) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace vornak
