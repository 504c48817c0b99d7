/*
 * Saves a frame under a name made from the local time: the folder is made first, a free name is
 * claimed as a new file, and the PNG is then written over that file.
 */
#include "host/common/screenshot_file.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include "host/common/png_writer.h"
#include "host/common/shot.h"
#include "host/system/new_file.h"

namespace vornak {
namespace {

constexpr int kNamesPerSecond = 100;

}  // namespace

std::filesystem::path save_screenshot(const Frame& frame, const std::filesystem::path& folder,
                                      const std::tm& local_time) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "vornak-%Y%m%d-%H%M%S", &local_time);
  // The first try is the bare stamp, the later ones add -2 to -100; when none can be claimed, the
  // throw below ends it.
  for (int n = 1; n <= kNamesPerSecond; ++n) {
    std::string name = stamp;
    if (n > 1) name += "-" + std::to_string(n);
    const std::filesystem::path path = folder / (name + ".png");
    // Claimed first, so two screenshots in one second never write over each other.
    if (!create_new_file(path)) continue;
    try {
      write_png(path, take_shot(frame));
    } catch (const std::runtime_error&) {
      // A failed write leaves no claimed file behind; passing error keeps remove from throwing
      // over the write's own exception.
      std::filesystem::remove(path, error);
      throw;
    }
    return path;
  }
  throw std::runtime_error("too many screenshots this second in " + folder.string());
}

}  // namespace vornak
