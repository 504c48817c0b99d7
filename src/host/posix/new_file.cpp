/*
 * Creates an empty file if the name is free, telling a taken name (false) from other failures (an
 * exception).
 */
#include "host/system/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vornak {

bool create_new_file(const std::filesystem::path& path) {
  // O_EXCL makes check and creation one step, so an existing file is never opened or emptied.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  }
  ::close(fd);
  return true;
}

}  // namespace vornak
