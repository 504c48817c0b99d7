// The screenshot key's files: the picture as a paletted PNG, exactly as the replay's shots,
// in the folder the system gives screenshots (host/system/user_folders.h), named by the
// local time.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

#include "port/host.h"

namespace vornak {

// Writes `frame` as vornak-YYYYMMDD-HHMMSS.png in `folder` (made if need be), or with -2,
// -3 ... added when that name is taken within the same second. Returns the file written;
// throws std::runtime_error with a one-line reason.
std::filesystem::path save_screenshot(const Frame& frame, const std::filesystem::path& folder,
                                      const std::tm& local_time);

}  // namespace vornak
