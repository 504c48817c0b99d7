// The program's files in a folder of a POSIX file system.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "port/host.h"

namespace vornak {

class PosixFiles final : public FileService {
 public:
  explicit PosixFiles(std::filesystem::path folder = ".") : folder_(std::move(folder)) {}

  // Reads through a descriptor opened without blocking, so that a pipe of that name is
  // refused at once instead of waiting for a writer.
  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override;
  // The new content goes into a file of its own beside the old one, keeps the old one's
  // permissions, reaches the disk, and only then takes the old one's name (through a
  // symbolic link, the name of the file it points to).
  void replace(std::string_view name, std::string_view content) override;

  // The entry a name stands for: the name itself, or, when there is none, the entry whose
  // name is that in other letter cases; the first such name in byte order when there are
  // several. Nothing when neither exists.
  std::optional<std::filesystem::path> find(std::string_view name) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace vornak
