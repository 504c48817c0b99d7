// The program's files in a folder of a Windows file system.
#include <windows.h>

#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "host/system/folder_files.h"
#include "host/windows/wide_text.h"
#include "host/windows/win32_fault.h"

namespace vornak {

namespace fs = std::filesystem;

namespace {

// Closes its handle when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  ~Handle() { reset(); }

  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // Closes now; false (GetLastError set) when the close reports an error.
  bool close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

 private:
  void reset() {
    if (*this) CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
  }
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

[[noreturn]] void fail(FileFault fault) {
  throw FileError{fault};
}
[[noreturn]] void fail_with_last_error(FileFault otherwise) {
  fail(fault_from_win32(GetLastError(), otherwise));
}

// True when the open handle is a plain file on a disk: not a device (a console, NUL, a
// serial port), not a pipe, not a directory.
bool is_regular_file(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0) return false;
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Reads the open file a buffer at a time.
class HandleReader final : public FileReader {
 public:
  explicit HandleReader(Handle handle) : handle_(std::move(handle)) {}
  std::size_t read_some(std::span<char> buffer) override {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    DWORD got = 0;
    if (ReadFile(handle_.get(), buffer.data(), wanted, &got, nullptr) == 0) {
      if (GetLastError() == ERROR_HANDLE_EOF || GetLastError() == ERROR_BROKEN_PIPE) return 0;
      fail_with_last_error(FileFault::Access);
    }
    return got;
  }

 private:
  Handle handle_;
};

// Opens an existing entry for reading its content (symbolic links followed); sharing as a
// reader that lets others read, write and rename.
Handle open_existing(const fs::path& path, DWORD access) {
  return Handle(CreateFileW(path.c_str(), access,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void write_all(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (WriteFile(handle, bytes.data(), piece, &written, nullptr) == 0) {
      fail_with_last_error(FileFault::Access);
    }
    if (written == 0) fail(FileFault::DiskFull);
    bytes.remove_prefix(written);
  }
}

// The temporary files of a replace: ".NAME.PID-N.tmp" beside NAME.
std::wstring temporary_prefix(const fs::path& target) {
  return L"." + target.filename().wstring() + L".";
}

bool process_is_running(DWORD pid) {
  if (pid == GetCurrentProcessId()) return true;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // someone else's
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// Removes the temporary files of earlier replaces of `target` whose program is gone (killed
// during a save): nothing of ours outlives its program for longer than the next save.
void remove_stale_temporaries(const fs::path& folder, const fs::path& target) {
  const std::wstring prefix = temporary_prefix(target);
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::wstring name = it->path().filename().wstring();
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, L".tmp") != 0) {
      continue;
    }
    // PID-N between the prefix and ".tmp", nothing else.
    const std::wstring middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const std::size_t dash = middle.find(L'-');
    if (dash == 0 || dash == std::wstring::npos || dash + 1 == middle.size() ||
        middle.find_first_not_of(L"0123456789-") != std::wstring::npos ||
        middle.find(L'-', dash + 1) != std::wstring::npos || dash > 10) {
      continue;
    }
    const unsigned long long pid = std::stoull(middle.substr(0, dash));
    if (pid > 0xFFFFFFFFull) continue;
    if (!process_is_running(static_cast<DWORD>(pid))) DeleteFileW(it->path().c_str());
  }
}

// A new file beside `target`, under a name no other file has.
std::pair<Handle, fs::path> create_beside(const fs::path& target) {
  constexpr int kAttempts = 100;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::wstring stem = temporary_prefix(target) + std::to_wstring(GetCurrentProcessId());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fs::path path = folder / (stem + L"-" + std::to_wstring(attempt) + L".tmp");
    Handle handle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle) return {std::move(handle), std::move(path)};
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  fail_with_last_error(FileFault::Access);
}

// The file a symbolic link (or any other reparse point) leads to, opened to look at it;
// none when the name itself is missing.
std::optional<fs::path> final_path(HANDLE handle) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) {
      buffer.resize(length);
      return fs::path(buffer);
    }
    buffer.resize(length + 1);
  }
}

// Removes a half-made file unless it was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!kept_) DeleteFileW(path_.c_str());
  }
  const fs::path& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

}  // namespace

// Windows file systems ignore letter case themselves: the name is the entry, in any case.
std::unique_ptr<FileReader> FolderFiles::open_for_reading(std::string_view name) {
  // A directory cannot be opened this way (access denied); a pipe or a device can, and is
  // refused below without ever being read.
  Handle handle = open_existing(folder_ / path_from_utf8(name), GENERIC_READ);
  if (!handle) fail_with_last_error(FileFault::NotFound);
  if (!is_regular_file(handle.get())) fail(FileFault::Access);
  return std::make_unique<HandleReader>(std::move(handle));
}

// The system finds the name in any letter case itself.
fs::path FolderFiles::path_of(std::string_view name) const {
  return folder_ / path_from_utf8(name);
}

void FolderFiles::replace(std::string_view name, std::string_view content) {
  fs::path target = folder_ / path_from_utf8(name);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // What is there must be a plain file (through a link, the link's target must be one);
    // the new content then takes the target's own name, and the link stays.
    Handle existing = open_existing(target, FILE_READ_ATTRIBUTES);
    if (!existing) fail_with_last_error(FileFault::Access);
    if (!is_regular_file(existing.get())) fail(FileFault::Access);
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(existing.get(), &info) == 0) {
      fail_with_last_error(FileFault::Access);
    }
    // A read-only file is the user's "do not write".
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) fail(FileFault::ReadOnly);
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      const std::optional<fs::path> resolved = final_path(existing.get());
      if (!resolved) fail_with_last_error(FileFault::Access);
      target = *resolved;
    }
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  remove_stale_temporaries(folder, target);

  auto [handle, path] = create_beside(target);
  TemporaryFile temporary(std::move(path));
  write_all(handle.get(), content);
  if (FlushFileBuffers(handle.get()) == 0) fail_with_last_error(FileFault::Access);
  if (!handle.close()) fail_with_last_error(FileFault::Access);
  if (MoveFileExW(temporary.path().c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    fail_with_last_error(FileFault::Access);
  }
  temporary.keep();
}

}  // namespace vornak
