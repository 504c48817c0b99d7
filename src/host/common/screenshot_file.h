// The screenshot key's files: the picture as a paletted PNG, exactly as the replay's shots,
// in $XDG_PICTURES_DIR/vornak (else ~/Pictures/vornak), named by the local time.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

#include "port/host.h"

namespace vornak {

// The folder for screenshots; none without $XDG_PICTURES_DIR or $HOME (each only when
// absolute).
std::optional<std::filesystem::path> screenshot_folder(const char* xdg_pictures_dir,
                                                       const char* home);

// Writes `frame` as vornak-YYYYMMDD-HHMMSS.png in `folder` (made if need be), or with -2,
// -3 ... added when that name is taken within the same second. Returns the file written;
// throws std::runtime_error with a one-line reason.
std::filesystem::path save_screenshot(const Frame& frame, const std::filesystem::path& folder,
                                      const std::tm& local_time);

}  // namespace vornak
