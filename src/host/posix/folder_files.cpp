// The folder's files on a POSIX system are PosixFiles'.
#include "host/system/folder_files.h"

#include "host/posix/posix_files.h"

namespace vornak {

std::unique_ptr<FileReader> FolderFiles::open_for_reading(std::string_view name) {
  return PosixFiles(folder_).open_for_reading(name);
}

std::filesystem::path FolderFiles::path_of(std::string_view name) const {
  return PosixFiles(folder_).find(name).value_or(folder_ / name);
}

void FolderFiles::replace(std::string_view name, std::string_view content) {
  PosixFiles(folder_).replace(name, content);
}

}  // namespace vornak
