#include "host/posix/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "host/posix/errno_fault.h"
#include "host/posix/file_descriptor.h"
#include "host/posix/save_target.h"
#include "host/posix/temporary_file.h"

namespace vornak {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(FileFault fault) {
  throw FileError{fault};
}
[[noreturn]] void fail_with_errno(int error, FileFault otherwise) {
  fail(fault_from_errno(error, otherwise));
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// `name` in other letter cases, for file systems that tell them apart.
std::optional<fs::path> differently_cased_entry(const fs::path& folder, std::string_view name) {
  std::optional<std::string> best;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (entry != name && same_name_ignoring_case(entry, name) && (!best || entry < *best)) {
      best = std::move(entry);
    }
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

// Reads the open file a buffer at a time.
class DescriptorReader final : public FileReader {
 public:
  explicit DescriptorReader(FileDescriptor fd) : fd_(std::move(fd)) {}
  std::size_t read_some(std::span<char> buffer) override {
    for (;;) {
      const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) fail_with_errno(errno, FileFault::Access);
    }
  }

 private:
  FileDescriptor fd_;
};

FileDescriptor open_for_reading_at(const fs::path& path) {
  // Not blocking: a pipe of that name must not hold the program up; it is refused below.
  return FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_with_errno(errno, FileFault::Access);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The new content in the open new file, with the old file's owner and permissions, on disk.
void fill(int fd, const SaveTarget& target, std::string_view content) {
  if (target.status) {
    // Root saving another user's file leaves it theirs. Anyone else may only give the file a
    // group of their own; where that fails, the new file is simply the saver's.
    if (::fchown(fd, target.status->st_uid, target.status->st_gid) != 0) {
      // kept as created
    }
    ::fchmod(fd, target.status->st_mode & 07777);
  }
  write_all(fd, content);
  // EINVAL: a file system that cannot sync, where the bytes are as safe as they get.
  if (::fsync(fd) != 0 && errno != EINVAL) fail_with_errno(errno, FileFault::Access);
}

// Makes the rename itself last; a folder that cannot be synced is no reason to fail.
void sync_folder(const fs::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

// The named new file takes the target's name, in one step: the old file is whole until then.
void put_in_place(TemporaryFile& file, const fs::path& target) {
  if (::rename(file.path().c_str(), target.c_str()) != 0) fail_with_errno(errno, FileFault::Access);
  file.keep();
  sync_folder(target.has_parent_path() ? target.parent_path() : fs::path("."));
}

// Through a file without a name, named only for the rename: a crash while writing leaves
// nothing behind. False, the old file untouched, where the system has no such files or
// cannot name one here.
bool replace_through_unnamed(const SaveTarget& target, std::string_view content) {
  std::optional<FileDescriptor> fd = create_unnamed_beside(target.path);
  if (!fd) return false;
  fill(fd->get(), target, content);
  TemporaryFile file;
  if (!name_beside(*fd, target.path, file)) return false;
  if (!fd->close()) fail_with_errno(errno, FileFault::Access);
  put_in_place(file, target.path);
  return true;
}

// Through a named file beside the target, removed on any failure.
void replace_through_named(const SaveTarget& target, std::string_view content) {
  TemporaryFile file;
  FileDescriptor fd = create_named_beside(target.path, file);
  fill(fd.get(), target, content);
  if (!fd.close()) fail_with_errno(errno, FileFault::Access);
  put_in_place(file, target.path);
}

}  // namespace

std::optional<fs::path> PosixFiles::find(std::string_view name) const {
  fs::path exact = folder_ / name;
  struct stat status {};
  if (::lstat(exact.c_str(), &status) == 0) return exact;
  return differently_cased_entry(folder_, name);
}

std::unique_ptr<FileReader> PosixFiles::open_for_reading(std::string_view name) {
  FileDescriptor fd = open_for_reading_at(folder_ / name);
  int error = errno;
  if (!fd && error == ENOENT) {
    if (const std::optional<fs::path> other = differently_cased_entry(folder_, name)) {
      fd = open_for_reading_at(*other);
      error = errno;
    }
  }
  if (!fd) fail_with_errno(error, FileFault::NotFound);

  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) fail_with_errno(errno, FileFault::Access);
  // A directory, a device or a pipe is no file to read.
  if (!S_ISREG(status.st_mode)) fail(FileFault::Access);
  return std::make_unique<DescriptorReader>(std::move(fd));
}

void PosixFiles::replace(std::string_view name, std::string_view content) {
  const SaveTarget target = save_target(find(name).value_or(folder_ / name));
  remove_abandoned_temporaries(target.path);
  if (temporaries_ == TemporaryFiles::Unnamed && replace_through_unnamed(target, content)) return;
  replace_through_named(target, content);
}

}  // namespace vornak
