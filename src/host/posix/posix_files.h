// The program's files in a folder of a POSIX file system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "port/host.h"

namespace vornak {

// How a save writes its new content before the content takes the file's name.
enum class TemporaryFiles : std::uint8_t {
  Unnamed,  // in a file without a name where the system has them, else as Named
  Named,    // in a named file beside the old one
};

class PosixFiles final : public FileService {
 public:
  explicit PosixFiles(std::filesystem::path folder = ".",
                      TemporaryFiles temporaries = TemporaryFiles::Unnamed)
      : folder_(std::move(folder)), temporaries_(temporaries) {}

  // Reads through a descriptor opened without blocking, so that a pipe of that name is
  // refused at once instead of waiting for a writer.
  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override;
  // Replaces only what save_target.h allows. The new content goes into a file of its own
  // beside the old one (see temporary_file.h), keeps the old one's owner and permissions,
  // reaches the disk, and only then takes the old one's name (through a symbolic link, the
  // name of the file it points to). Each save first removes the temporary files of that
  // name left by saves whose process has gone.
  void replace(std::string_view name, std::string_view content) override;

  // The entry a name stands for: the name itself, or, when there is none, the entry whose
  // name is that in other letter cases; the first such name in byte order when there are
  // several. Nothing when neither exists.
  std::optional<std::filesystem::path> find(std::string_view name) const;

 private:
  std::filesystem::path folder_;
  TemporaryFiles temporaries_;
};

}  // namespace vornak
