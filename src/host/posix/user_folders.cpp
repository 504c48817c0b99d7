/*
 * Builds the user's paths from environment values: the first absolute one wins, and without one
 * there is no path. The rules take the values as arguments, and only the user_ functions read the
 * environment.
 */
#include "host/posix/user_folders.h"

#include <cstdlib>

#include "host/system/user_folders.h"

namespace vornak {
namespace {

bool absolute(const char* dir) {
  // Covers an unset variable (null) and an empty one; a relative path would change its meaning
  // with the working directory.
  return dir != nullptr && dir[0] == '/';
}

}  // namespace

std::optional<std::filesystem::path> settings_path(const char* xdg_config_home, const char* home) {
  if (absolute(xdg_config_home)) {
    return std::filesystem::path(xdg_config_home) / "vornak" / "vornak.conf";
  }
  // With HOME "/home/u" and a relative first value such as "conf", this gives
  // "/home/u/.config/vornak/vornak.conf".
  if (absolute(home)) return std::filesystem::path(home) / ".config" / "vornak" / "vornak.conf";
  return std::nullopt;
}

std::optional<std::filesystem::path> screenshot_folder(const char* xdg_pictures_dir,
                                                       const char* home) {
  if (absolute(xdg_pictures_dir)) return std::filesystem::path(xdg_pictures_dir) / "vornak";
  if (absolute(home)) return std::filesystem::path(home) / "Pictures" / "vornak";
  return std::nullopt;
}

std::optional<std::filesystem::path> user_settings_file() {
  return settings_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<std::filesystem::path> user_screenshot_folder() {
  return screenshot_folder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"));
}

std::string no_screenshot_folder_reason() {
  return "HOME is not set";
}

}  // namespace vornak
