// A Unix socket bound and listening at a path, that never takes a connection: for the tests
// of what refuses a socket where a file belongs, and of a server that never answers. The
// name is a socket while the object lives (and stays, closed, after it). Throws
// std::runtime_error when it cannot be made.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace vornak::test {

class UnixSocket {
 public:
  explicit UnixSocket(const std::filesystem::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 4) != 0) {
      const int error = errno;  // the cause, for the caller to name
      if (fd_ >= 0) ::close(fd_);
      errno = error;
      throw std::runtime_error("cannot make a socket at " + path.string());
    }
  }
  ~UnixSocket() { ::close(fd_); }
  UnixSocket(const UnixSocket&) = delete;
  UnixSocket& operator=(const UnixSocket&) = delete;

 private:
  int fd_;
};

}  // namespace vornak::test
