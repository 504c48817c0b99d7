#include "host/common/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "host/common/png_writer.h"
#include "host/common/shot.h"

namespace vornak {
namespace {

constexpr int kNamesPerSecond = 100;

// Claims the name, so two screenshots in one second never write over each other.
bool claim(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  }
  ::close(fd);
  return true;
}

}  // namespace

std::optional<std::filesystem::path> screenshot_folder(const char* xdg_pictures_dir,
                                                       const char* home) {
  const auto absolute = [](const char* dir) { return dir != nullptr && dir[0] == '/'; };
  if (absolute(xdg_pictures_dir)) return std::filesystem::path(xdg_pictures_dir) / "vornak";
  if (absolute(home)) return std::filesystem::path(home) / "Pictures" / "vornak";
  return std::nullopt;
}

std::filesystem::path save_screenshot(const Frame& frame, const std::filesystem::path& folder,
                                      const std::tm& local_time) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "vornak-%Y%m%d-%H%M%S", &local_time);
  for (int n = 1; n <= kNamesPerSecond; ++n) {
    std::string name = stamp;
    if (n > 1) name += "-" + std::to_string(n);
    const std::filesystem::path path = folder / (name + ".png");
    if (!claim(path)) continue;
    try {
      write_png(path, take_shot(frame));
    } catch (const std::runtime_error&) {
      std::filesystem::remove(path, error);
      throw;
    }
    return path;
  }
  throw std::runtime_error("too many screenshots this second in " + folder.string());
}

}  // namespace vornak
