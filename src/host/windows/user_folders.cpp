// The user's folders as Windows names them (the shell's known folders).
#include "host/system/user_folders.h"

// windows.h first: the shell's headers build on it.
#include <windows.h>
// clang-format off
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

namespace vornak {
namespace {

std::optional<std::filesystem::path> known_folder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::optional<std::filesystem::path> folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path != nullptr &&
      *path != L'\0') {
    folder = std::filesystem::path(path);
  }
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> user_settings_file() {
  // %APPDATA%: the roaming application data, which follows the user between machines.
  const auto folder = known_folder(FOLDERID_RoamingAppData);
  if (!folder) return std::nullopt;
  return *folder / "vornak" / "vornak.conf";
}

std::optional<std::filesystem::path> user_screenshot_folder() {
  const auto folder = known_folder(FOLDERID_Pictures);
  if (!folder) return std::nullopt;
  return *folder / "vornak";
}

std::string no_screenshot_folder_reason() {
  return "Windows names no Pictures folder";
}

}  // namespace vornak
