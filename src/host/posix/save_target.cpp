#include "host/posix/save_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "port/host.h"

namespace vornak {

namespace fs = std::filesystem;

bool may_write(const fs::path& path, const struct stat& status) {
  // Root passes every permission check, so the bits themselves speak for the user's wish.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  // A read-only disk and the like are left to the save itself, which names them.
  return errno != EACCES && errno != EPERM;
}

SaveTarget save_target(const fs::path& entry) {
  struct stat status {};
  if (::lstat(entry.c_str(), &status) != 0) return {entry, std::nullopt};  // a new file
  SaveTarget target{entry, status};
  if (S_ISLNK(status.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(entry.c_str(), resolved) == nullptr) throw FileError{FileFault::Access};
    target.path = resolved;
    if (::stat(resolved, &status) != 0) throw FileError{FileFault::Access};
    target.status = status;
  }
  if (!S_ISREG(status.st_mode)) throw FileError{FileFault::Access};
  if (!may_write(target.path, status)) throw FileError{FileFault::ReadOnly};
  return target;
}

}  // namespace vornak
