/*
 * Reads go straight to the in-memory folder, while a save changes that folder first, suspends
 * until the page reports on the browser's storage, and undoes the change before throwing if it was
 * not kept.
 */
#include "host/web/web_files.h"

#include <unistd.h>

#include <array>
#include <optional>
#include <string>

#include "host/web/web_page.h"

namespace vornak {

namespace {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> content_of(FileService& files, std::string_view name) {
  try {
    const std::unique_ptr<FileReader> reader = files.open_for_reading(name);
    std::string bytes;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = reader->read_some(buffer)) bytes.append(buffer.data(), n);
    return bytes;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace

std::unique_ptr<FileReader> WebFiles::open_for_reading(std::string_view name) {
  return folder_.open_for_reading(name);
}

void WebFiles::replace(std::string_view name, std::string_view content) {
  const std::optional<std::filesystem::path> existing = folder_.find(name);
  // Read before the replace overwrites it. An old file that cannot be read counts as none, so a
  // failed save then removes the name altogether.
  const std::optional<std::string> old = existing ? content_of(folder_, name) : std::nullopt;
  folder_.replace(name, content);
  const web_page::Kept kept = web_page::keep_files();
  if (kept == web_page::Kept::Yes) return;
  // The storage still holds the old file: the folder goes back to it.
  if (old) {
    folder_.replace(name, *old);
  } else if (const std::optional<std::filesystem::path> made = folder_.find(name)) {
    ::unlink(made->c_str());
  }
  // Failed covers a storage that never answered too, so that also reaches the program as DiskFull.
  throw FileError{kept == web_page::Kept::Refused ? FileFault::Access : FileFault::DiskFull};
}

}  // namespace vornak
