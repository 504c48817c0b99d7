// The XDG rules for a user's folders, from the environment's values.
#pragma once

#include <filesystem>
#include <optional>

namespace vornak {

// $XDG_CONFIG_HOME/vornak/vornak.conf, else $HOME/.config/vornak/vornak.conf (each only when
// absolute); none without either.
std::optional<std::filesystem::path> settings_path(const char* xdg_config_home, const char* home);

// The folder for screenshots; none without $XDG_PICTURES_DIR or $HOME (each only when
// absolute).
std::optional<std::filesystem::path> screenshot_folder(const char* xdg_pictures_dir,
                                                       const char* home);

}  // namespace vornak
