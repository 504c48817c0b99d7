// A key script read from its file once, before anything runs, and the files the session
// writes checked against it.
//
// The script is read whole into memory, so a pipe (`--play <(...)`) works and nothing reads
// it twice. A path that can give no script is refused with its cause: a directory, a device,
// a socket, a fifo or pipe that brings nothing to its end in time, anything larger than
// kLargestKeyScript. A session's outputs must not be the script itself, under whatever name.
//
// One declaration for every system; the build chooses the implementation
// (host/common/script_file.cpp on POSIX, host/windows/script_file.cpp).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace vornak {

// The largest script read: far more than any session types.
inline constexpr std::size_t kLargestKeyScript = std::size_t{16} << 20;
// How long a fifo or pipe may take to bring the whole script.
inline constexpr std::chrono::milliseconds kScriptPatience{5000};

// A file as the system knows it, whatever the name it was reached by: its device and inode
// (on Windows, its volume's serial number and its file index).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Why a key script could not be read. what() is the cause alone, to go after the file's
// name: the system's words when it could not be opened ("No such file or directory"), else
// why it was refused ("is a directory").
class ScriptFileError : public std::runtime_error {
 public:
  ScriptFileError(const std::string& cause, bool opened)
      : std::runtime_error(cause), opened_(opened) {}
  // False when the file could not be found or opened at all.
  bool opened() const { return opened_; }

 private:
  bool opened_;
};

struct ScriptFile {
  std::string text;
  FileIdentity identity;  // of what was read: the file, or the pipe
};

// Reads the script at `path` to its end; throws ScriptFileError. A fifo or pipe that has not
// brought its end within `patience` is refused; nothing else waits.
ScriptFile read_script_file(const std::filesystem::path& path,
                            std::chrono::milliseconds patience = kScriptPatience);

// Whether writing `path` would write over the file `identity` names: the same file, through
// a link or another name. A path that does not exist is no file yet.
bool is_same_file(const std::filesystem::path& path, const FileIdentity& identity);

// The file `path` names, through any links, when it is a regular file (on Windows, a file on
// disk); nothing for a path with no file, a directory, a device, a fifo or a socket.
std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path);

}  // namespace vornak
