/*
 * A save's new content gets a file in the target's own folder: create_named_beside opens one under
 * a temporary name, while create_unnamed_beside opens a nameless one that name_beside links into
 * the folder later. Both ways hand the name to a TemporaryFile, whose destructor unlinks it unless
 * it was kept. The name carries the process number, which temporary_owner reads back so that
 * remove_abandoned_temporaries can tell leftovers from files still in use.
 */
#include "host/posix/temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

#include "host/posix/errno_fault.h"
#include "port/host.h"

namespace vornak {

namespace fs = std::filesystem;

namespace {

constexpr int kAttempts = 100;

fs::path folder_of(const fs::path& target) {
  // A bare name such as "game.sav" has an empty parent path, which could not be opened as a
  // folder.
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

[[noreturn]] void fail_with_errno(int error) {
  throw FileError{fault_from_errno(error, FileFault::Access)};
}

// Reads the decimal number at the front of `text` into `value`; the rest, or nothing when
// there is no number.
std::optional<std::string_view> number_prefix(std::string_view text, long long& value) {
  // The digit check comes first because from_chars would also accept a minus sign. A number too
  // large for long long gives nothing as well.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  return text.substr(static_cast<std::size_t>(end - text.data()));
}

// The process is gone for sure: no process of that number exists.
bool process_gone(pid_t pid) {
  // Signal 0 sends nothing and only checks that the process exists. EPERM means it exists under
  // another user, so only ESRCH counts as gone.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string temporary_name(std::string_view target_name, pid_t pid, int attempt) {
  return "." + std::string(target_name) + "." + std::to_string(pid) + "-" +
         std::to_string(attempt) + ".tmp";
}

// For the target "a.sav", ".a.sav.4211-0.tmp" leaves "4211-0.tmp" after the front and yields 4211.
// For the target "a" the same entry leaves "sav.4211-0.tmp", which starts with no digit, so
// another file's temporary is not matched.
std::optional<pid_t> temporary_owner(std::string_view entry_name, std::string_view target_name) {
  const std::string front = "." + std::string(target_name) + ".";
  if (!entry_name.starts_with(front)) return std::nullopt;
  long long pid = 0;
  long long attempt = 0;
  auto rest = number_prefix(entry_name.substr(front.size()), pid);
  if (!rest || !rest->starts_with('-')) return std::nullopt;
  rest = number_prefix(rest->substr(1), attempt);
  // The cast back catches numbers that do not fit: 4294967297 would become 1 in a 32-bit pid_t.
  // Zero is refused because kill would take it for the caller's process group.
  if (!rest || *rest != ".tmp" || pid <= 0 || static_cast<pid_t>(pid) != pid) return std::nullopt;
  return static_cast<pid_t>(pid);
}

void remove_abandoned_temporaries(const fs::path& target) {
  const fs::path folder = folder_of(target);
  const std::string target_name = target.filename().string();
  std::error_code error;
  // Errors land in `error` instead of being thrown, so a folder that cannot be read just ends the
  // sweep.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const std::optional<pid_t> owner = temporary_owner(path.filename().string(), target_name);
    if (!owner || *owner == ::getpid() || !process_gone(*owner)) continue;
    struct stat status {};
    // lstat does not follow links, so a symbolic link or a folder with a matching name stays.
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
  }
}

TemporaryFile::~TemporaryFile() {
  if (!kept_ && !path_.empty()) ::unlink(path_.c_str());
}

FileDescriptor create_named_beside(const fs::path& target, TemporaryFile& file) {
  const fs::path folder = folder_of(target);
  const std::string target_name = target.filename().string();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fs::path path = folder / temporary_name(target_name, ::getpid(), attempt);
    // O_EXCL makes a taken name fail with EEXIST, even when it is a dangling link, and the loop
    // then tries the next number.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd) {
      file.take(std::move(path));
      return fd;
    }
    if (errno != EEXIST) break;
  }
  fail_with_errno(errno);
}

#if defined(__linux__) && defined(O_TMPFILE)

std::optional<FileDescriptor> create_unnamed_beside(const fs::path& target) {
  // The path opened is the folder, not the target. O_EXCL must stay out here, as it would forbid
  // linking the file to a name later.
  FileDescriptor fd(::open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (fd) return fd;
  // A file system without such files, or a kernel older than them.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOSYS) {
    return std::nullopt;
  }
  fail_with_errno(errno);
}

bool name_beside(const FileDescriptor& fd, const fs::path& target, TemporaryFile& file) {
  const fs::path folder = folder_of(target);
  const std::string target_name = target.filename().string();
  // This entry is a symbolic link to the open file, hence AT_SYMLINK_FOLLOW below: without it
  // linkat would try to link the /proc entry itself.
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fs::path path = folder / temporary_name(target_name, ::getpid(), attempt);
    // Through /proc for anyone; without /proc, by the descriptor itself, which only a
    // process allowed to search every folder may do.
    int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {
      linked = ::linkat(fd.get(), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) {
      file.take(std::move(path));
      return true;
    }
    // linkat does not replace an existing name, so a taken one only costs an attempt.
    if (errno == EEXIST) continue;
    // No /proc and no right to link by descriptor, or a file system without hard links.
    if (errno == ENOENT || errno == EPERM || errno == EOPNOTSUPP) return false;
    fail_with_errno(errno);
  }
  fail_with_errno(EEXIST);
}

#else

std::optional<FileDescriptor> create_unnamed_beside(const fs::path&) {
  return std::nullopt;
}

bool name_beside(const FileDescriptor&, const fs::path&, TemporaryFile&) {
  return false;
}

#endif

}  // namespace vornak
