// The program's command lines on Windows: every line through the command interpreter that
// COMSPEC names (cmd.exe), its output collected through one pipe, the whole process tree
// in a job object so that nothing it started outlives it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cwctype>
#include <mutex>
#include <string>
#include <thread>

#include "cp437/cp437.h"
#include "host/system/command_lines.h"
#include "host/system/output_tail.h"

namespace vornak {
namespace {

// How often a running command looks whether the user wants to leave.
constexpr DWORD kLookUpMs = 50;

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void reset() {
    if (*this) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

CommandResult failed(DWORD error) {
  CommandResult result;
  const bool memory = error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ||
                      error == ERROR_NO_SYSTEM_RESOURCES || error == ERROR_COMMITMENT_LIMIT;
  result.status = memory ? CommandResult::Status::NoMemory : CommandResult::Status::CannotStart;
  return result;
}

// The interpreter: COMSPEC's value, as Windows always sets it; cmd.exe along the search
// path where someone took it away.
std::wstring interpreter() {
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetEnvironmentVariableW(L"COMSPEC", value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return L"cmd.exe";
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);
  }
}

// The program's text is code page 437, as the interpreter's own console was.
std::wstring wide_from_cp437(std::string_view text) {
  std::wstring wide;
  for (const char c : text) {
    const char32_t ch = cp437_to_unicode(static_cast<std::uint8_t>(c));
    wide += static_cast<wchar_t>(ch <= 0xFFFF ? ch : U'?');
  }
  return wide;
}

// cmd.exe's own "cls": the line alone, in any letter case, with blanks around it.
bool is_clear_screen(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const std::size_t last = line.find_last_not_of(" \t");
  const std::string_view word = line.substr(first, last - first + 1);
  return word.size() == 3 && (word[0] | 0x20) == 'c' && (word[1] | 0x20) == 'l' &&
         (word[2] | 0x20) == 's';
}

// Reads the pipe to its end on a thread of its own, so the caller can keep looking whether
// the user wants to leave.
class OutputReader {
 public:
  explicit OutputReader(HANDLE pipe) : pipe_(pipe), thread_([this] { read(); }) {}
  OutputReader(const OutputReader&) = delete;
  OutputReader& operator=(const OutputReader&) = delete;
  ~OutputReader() { thread_.join(); }

  // Waits at most `ms` for the output to end; true once it has.
  bool wait_for_end(DWORD ms) {
    std::unique_lock lock(mutex_);
    return ended_cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ended_; });
  }
  std::string take() {
    std::lock_guard lock(mutex_);
    return tail_.take();
  }

 private:
  void read() {
    char buffer[16384];
    for (;;) {
      DWORD got = 0;
      if (ReadFile(pipe_, buffer, sizeof buffer, &got, nullptr) == 0 || got == 0) break;
      std::lock_guard lock(mutex_);
      tail_.append(std::string_view(buffer, got));
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    ended_cv_.notify_all();
  }

  HANDLE pipe_;
  std::mutex mutex_;
  std::condition_variable ended_cv_;
  OutputTail tail_;
  bool ended_ = false;
  std::thread thread_;  // last: starts once everything it uses is there
};

}  // namespace

CommandResult run_host_command(std::string_view line, const std::function<bool()>& should_stop) {
  const auto stop_wanted = [&should_stop] { return should_stop && should_stop(); };

  // The output pipe and NUL for input, both inherited by the interpreter only.
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle output_read, output_write;
  if (CreatePipe(output_read.out(), output_write.out(), &inherited, 0) == 0) {
    return failed(GetLastError());
  }
  SetHandleInformation(output_read.get(), HANDLE_FLAG_INHERIT, 0);
  Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                           OPEN_EXISTING, 0, nullptr));
  if (!input) return failed(GetLastError());

  // Everything the interpreter starts belongs to the job, and ends when the job is closed.
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (!job) return failed(GetLastError());
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

  // Only the three standard handles are inherited, whatever else is inheritable.
  HANDLE handles[] = {input.get(), output_write.get()};
  SIZE_T attribute_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &attribute_size);
  std::string attribute_memory(attribute_size, '\0');
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attribute_memory.data());
  if (InitializeProcThreadAttributeList(attributes, 1, 0, &attribute_size) == 0 ||
      UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                sizeof handles, nullptr, nullptr) == 0) {
    return failed(GetLastError());
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = output_write.get();
  startup.StartupInfo.hStdError = output_write.get();

  const std::wstring program = interpreter();
  std::wstring command_line = L"\"" + program + L"\" /C " + wide_from_cp437(line);
  PROCESS_INFORMATION process{};
  // Suspended until it is in the job, so that nothing it starts can escape it; no console
  // window of its own.
  const BOOL started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                      CREATE_SUSPENDED | CREATE_NO_WINDOW |
                                          EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT,
                                      nullptr, nullptr, &startup.StartupInfo, &process);
  const DWORD start_error = GetLastError();
  DeleteProcThreadAttributeList(attributes);
  if (started == 0) return failed(start_error);
  Handle child(process.hProcess), thread(process.hThread);
  AssignProcessToJobObject(job.get(), child.get());
  ResumeThread(thread.get());
  output_write.reset();
  input.reset();

  CommandResult result;
  bool stopped = false;
  {
    OutputReader reader(output_read.get());
    // Read until the output ends, looking up now and then in case the user wants to leave.
    while (!reader.wait_for_end(kLookUpMs)) {
      if (!stopped && stop_wanted()) {
        TerminateJobObject(job.get(), 1);
        stopped = true;
      }
    }
    // The output has ended; the interpreter is normally exiting right now.
    while (WaitForSingleObject(child.get(), kLookUpMs) == WAIT_TIMEOUT) {
      if (!stopped && stop_wanted()) {
        TerminateJobObject(job.get(), 1);
        stopped = true;
      }
    }
    result.output = reader.take();
  }
  // Whatever the command left running ends with the job.
  job.reset();
  if (is_clear_screen(line)) {
    // cmd.exe clears its console; into a pipe it may print a form feed, or nothing at all.
    // Either way the screen is cleared, as the original's was, and nothing is shown.
    result.cleared_screen = true;
    result.output.clear();
  }
  return result;
}

}  // namespace vornak
