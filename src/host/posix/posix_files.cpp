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

namespace vornak {

namespace fs = std::filesystem;

namespace {

// Closes its file descriptor when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { reset(); }

  explicit operator bool() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // Closes now; false (errno set) when the close reports an error.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  void reset() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }
  int fd_ = -1;
};

// Removes a half-made file unless it was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!kept_) ::unlink(path_.c_str());
  }
  const fs::path& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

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

// A new file beside `target`, under a name no other file has.
std::pair<FileDescriptor, fs::path> create_beside(const fs::path& target) {
  constexpr int kAttempts = 100;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fs::path path = folder / (stem + "-" + std::to_string(attempt) + ".tmp");
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd) return {std::move(fd), std::move(path)};
    if (errno != EEXIST) break;
  }
  fail_with_errno(errno, FileFault::Access);
}

// Makes the rename itself last; a folder that cannot be synced is no reason to fail.
void sync_folder(const fs::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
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
  fs::path target = find(name).value_or(folder_ / name);
  struct stat link {};
  if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved) != nullptr) target = resolved;
  }
  auto [fd, path] = create_beside(target);
  TemporaryFile temporary(std::move(path));

  // The new file keeps the old one's permissions.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd.get(), old.st_mode & 07777);
  }
  write_all(fd.get(), content);
  // EINVAL: a file system that cannot sync, where the bytes are as safe as they get.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) fail_with_errno(errno, FileFault::Access);
  if (!fd.close()) fail_with_errno(errno, FileFault::Access);
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
    fail_with_errno(errno, FileFault::Access);
  }
  temporary.keep();
  sync_folder(target.has_parent_path() ? target.parent_path() : fs::path("."));
}

}  // namespace vornak
