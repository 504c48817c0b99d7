// The program's files in a page: emscripten's in-memory folder, which the page keeps in the
// browser's storage (IndexedDB). A replace counts only once the storage has taken it: when
// the browser refuses storage, or the storage is full, fails or does not answer, the folder
// gets its old file back and the program hears of it as from a disk that refused the write
// or had no room.
#pragma once

#include <memory>
#include <string_view>

#include "host/posix/posix_files.h"
#include "port/host.h"

namespace vornak {

class WebFiles final : public FileService {
 public:
  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override;
  void replace(std::string_view name, std::string_view content) override;

 private:
  PosixFiles folder_;
};

}  // namespace vornak
