#include "responses/answers_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "responses/answer_reader.h"
#include "responses/file_problem.h"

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

[[noreturn]] void fail(FileProblem problem) {
  throw AnswersFileError{problem};
}
[[noreturn]] void fail_with_errno(int error, FileProblem otherwise) {
  fail(problem_from_errno(error, otherwise));
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "ANSW.DAT" or another casing, for file systems that tell letter cases apart.
std::optional<fs::path> differently_cased_entry(const fs::path& directory) {
  std::optional<std::string> best;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name != kAnswersFileName && same_name_ignoring_case(name, kAnswersFileName) &&
        (!best || name < *best)) {
      best = std::move(name);
    }
  }
  if (!best) return std::nullopt;
  return directory / *best;
}

// Reads the open file a buffer at a time.
class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  std::size_t read_some(std::span<char> buffer) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) fail_with_errno(errno, FileProblem::PathFileAccessError);
    }
  }

 private:
  int fd_;
};

FileDescriptor open_for_reading(const fs::path& path) {
  // Not blocking: a pipe of that name must not hold the program up; it is refused below.
  return FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

// The name a save replaces: the file found, through a symbolic link to the file it names.
fs::path save_target(const fs::path& directory) {
  fs::path target = find_answers_file(directory).value_or(directory / kAnswersFileName);
  struct stat status {};
  if (::lstat(target.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved) != nullptr) target = resolved;
  }
  return target;
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_with_errno(errno, FileProblem::PathFileAccessError);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string file_content(const Answers& answers) {
  std::string content;
  for (int k = 1; k <= Answers::kSlots; ++k) {
    content += answers.slot(k);
    content += "\r\n";
  }
  return content;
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
  fail_with_errno(errno, FileProblem::PathFileAccessError);
}

// Makes the rename itself last; a directory that cannot be synced is no reason to fail.
void sync_directory(const fs::path& directory) {
  FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

}  // namespace

std::optional<fs::path> find_answers_file(const fs::path& directory) {
  fs::path exact = directory / kAnswersFileName;
  struct stat status {};
  if (::lstat(exact.c_str(), &status) == 0) return exact;
  return differently_cased_entry(directory);
}

std::array<std::string, Answers::kSlots> read_answers_file(const fs::path& directory) {
  FileDescriptor fd = open_for_reading(directory / kAnswersFileName);
  int error = errno;
  if (!fd && error == ENOENT) {
    if (const std::optional<fs::path> other = differently_cased_entry(directory)) {
      fd = open_for_reading(*other);
      error = errno;
    }
  }
  if (!fd) fail_with_errno(error, FileProblem::FileNotFound);

  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) fail_with_errno(errno, FileProblem::PathFileAccessError);
  // A directory, a device or a pipe is no answers file.
  if (!S_ISREG(status.st_mode)) fail(FileProblem::PathFileAccessError);

  FileSource source(fd.get());
  try {
    return read_twelve_answers(source);
  } catch (const std::bad_alloc&) {
    // Answers have no length limit; one too long for the memory left is refused like any
    // other file the program cannot use.
    fail(FileProblem::OutOfMemory);
  }
}

void save_answers_file(const fs::path& directory, const Answers& answers) {
  const fs::path target = save_target(directory);
  auto [fd, path] = create_beside(target);
  TemporaryFile temporary(std::move(path));

  // The new file keeps the old one's permissions.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd.get(), old.st_mode & 07777);
  }
  write_all(fd.get(), file_content(answers));
  // EINVAL: a file system that cannot sync, where the bytes are as safe as they get.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) {
    fail_with_errno(errno, FileProblem::PathFileAccessError);
  }
  if (!fd.close()) fail_with_errno(errno, FileProblem::PathFileAccessError);
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
    fail_with_errno(errno, FileProblem::PathFileAccessError);
  }
  temporary.keep();
  sync_directory(target.has_parent_path() ? target.parent_path() : fs::path("."));
}

}  // namespace vornak
