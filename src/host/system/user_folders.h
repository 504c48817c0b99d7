// Where this system keeps a user's settings and pictures. One declaration for every system;
// the build chooses the implementation (host/posix/user_folders.cpp or
// host/windows/user_folders.cpp).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vornak {

// vornak.conf: on Linux $XDG_CONFIG_HOME/vornak/ or ~/.config/vornak/; on Windows
// %APPDATA%\vornak\. None when the system names no such folder.
std::optional<std::filesystem::path> user_settings_file();

// The screenshots' folder: on Linux $XDG_PICTURES_DIR/vornak or ~/Pictures/vornak; on Windows
// the user's Pictures folder's vornak. None when the system names no such folder.
std::optional<std::filesystem::path> user_screenshot_folder();

// Why there is no screenshot folder, for the one line that says so.
std::string no_screenshot_folder_reason();

}  // namespace vornak
