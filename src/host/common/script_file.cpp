#include "host/common/script_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "host/common/script_file_causes.h"

namespace vornak {
namespace {

constexpr std::size_t kChunk = std::size_t{64} << 10;

[[noreturn]] void refuse(const std::string& cause) {
  throw ScriptFileError(cause, true);
}

[[noreturn]] void cannot_open() {
  throw ScriptFileError(std::strerror(errno), false);
}

[[noreturn]] void cannot_read() {
  refuse(std::string("cannot be read: ") + std::strerror(errno));
}

// Only files and fifos (pipes among them) can hold a script; the others are refused before
// they are opened, since opening a device may do something of its own.
void refuse_kind(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) refuse("is a directory");
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) refuse("is a device, not a file");
  if (S_ISSOCK(status.st_mode)) refuse("is a socket, not a file");
  if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > kLargestKeyScript) {
    refuse(script_too_large_cause());
  }
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) refuse("is not a file");
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Appends what one read() gives; false at the end of the file.
bool read_more(int fd, std::string& text) {
  std::array<char, kChunk> buffer;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got > 0) {
      if (text.size() + static_cast<std::size_t>(got) > kLargestKeyScript)
        refuse(script_too_large_cause());
      text.append(buffer.data(), static_cast<std::size_t>(got));
      return true;
    }
    if (got == 0) return false;
    if (errno == EAGAIN || errno == EINTR) return true;
    cannot_read();
  }
}

// A fifo or pipe: each read waits for data, the end, or the deadline. A fifo without a
// writer reads as ended at once, so poll() first: it waits until a writer brings data or
// has come and gone.
void read_fifo(int fd, std::string& text, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      refuse(script_timed_out_cause(!text.empty(), patience));
    }
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) cannot_read();
    if (ready <= 0) continue;
    if (!read_more(fd, text)) return;
  }
}

}  // namespace

ScriptFile read_script_file(const std::filesystem::path& path, std::chrono::milliseconds patience) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) cannot_open();
  refuse_kind(status);
  // Not blocking: opening a fifo for reading would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) cannot_open();
  const Descriptor file(fd);
  // What was opened, which may not be what was looked at a moment before.
  if (::fstat(fd, &status) != 0) cannot_read();
  refuse_kind(status);

  ScriptFile script;
  script.identity = {status.st_dev, status.st_ino};
  if (S_ISFIFO(status.st_mode)) {
    read_fifo(fd, script.text, patience);
  } else {
    script.text.reserve(static_cast<std::size_t>(status.st_size));
    while (read_more(fd, script.text)) {
    }
  }
  return script;
}

bool is_same_file(const std::filesystem::path& path, const FileIdentity& identity) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  return FileIdentity{status.st_dev, status.st_ino} == identity;
}

std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace vornak
