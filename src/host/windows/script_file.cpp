// A key script read once on Windows: a plain file or a pipe, nothing else.
#include "host/common/script_file.h"

#include <windows.h>

#include <array>
#include <system_error>

#include "host/common/script_file_causes.h"

namespace vornak {
namespace {

constexpr DWORD kChunk = 64 << 10;

[[noreturn]] void refuse(const std::string& cause) {
  throw ScriptFileError(cause, true);
}

// The system's words for an error, as the C library's strerror gives them on Linux for
// the common ones.
std::string error_text(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return "No such file or directory";
    case ERROR_ACCESS_DENIED:
      return "Permission denied";
    default:
      return std::system_category().message(static_cast<int>(error));
  }
}

[[noreturn]] void cannot_open() {
  throw ScriptFileError(error_text(GetLastError()), false);
}

[[noreturn]] void cannot_read() {
  refuse("cannot be read: " + error_text(GetLastError()));
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

Handle open_shared(const std::filesystem::path& path, DWORD access) {
  return Handle(CreateFileW(path.c_str(), access,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Appends what one read gives; false at the end.
bool read_more(HANDLE handle, std::string& text) {
  std::array<char, kChunk> buffer;
  DWORD got = 0;
  if (ReadFile(handle, buffer.data(), kChunk, &got, nullptr) == 0) {
    if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) return false;
    cannot_read();
  }
  if (got == 0) return false;
  if (text.size() + got > kLargestKeyScript) refuse(script_too_large_cause());
  text.append(buffer.data(), got);
  return true;
}

// A pipe: read what it has whenever it has some, until its end or the deadline (looking
// every few milliseconds, since an anonymous pipe cannot be waited on).
void read_pipe(HANDLE handle, std::string& text, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + patience;
  for (;;) {
    DWORD available = 0;
    if (PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) == 0) {
      if (GetLastError() == ERROR_BROKEN_PIPE) return;  // the writer has gone: the end
      cannot_read();
    }
    if (available > 0) {
      if (!read_more(handle, text)) return;
      continue;
    }
    if (Clock::now() >= deadline) {
      refuse(script_timed_out_cause(!text.empty(), patience));
    }
    Sleep(5);
  }
}

FileIdentity identity_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0) return {};
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

ScriptFile read_script_file(const std::filesystem::path& path, std::chrono::milliseconds patience) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    refuse("is a directory");
  }
  const Handle file = open_shared(path, GENERIC_READ);
  if (!file) cannot_open();

  ScriptFile script;
  switch (GetFileType(file.get())) {
    case FILE_TYPE_DISK: {
      LARGE_INTEGER size{};
      if (GetFileSizeEx(file.get(), &size) == 0) cannot_read();
      if (static_cast<std::uint64_t>(size.QuadPart) > kLargestKeyScript)
        refuse(script_too_large_cause());
      script.identity = identity_of(file.get());
      script.text.reserve(static_cast<std::size_t>(size.QuadPart));
      while (read_more(file.get(), script.text)) {
      }
      return script;
    }
    case FILE_TYPE_PIPE:
      read_pipe(file.get(), script.text, patience);
      return script;
    case FILE_TYPE_CHAR:
      refuse("is a device, not a file");
    default:
      refuse("is not a file");
  }
}

bool is_same_file(const std::filesystem::path& path, const FileIdentity& identity) {
  const Handle file = open_shared(path, FILE_READ_ATTRIBUTES);
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return false;
  return identity_of(file.get()) == identity;
}

std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path) {
  // Opened without FILE_FLAG_BACKUP_SEMANTICS, a directory does not open at all.
  const Handle file = open_shared(path, FILE_READ_ATTRIBUTES);
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
  return identity_of(file.get());
}

}  // namespace vornak
