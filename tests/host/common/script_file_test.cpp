// Key script files: each kind of file read once or refused with its cause, never a wait
// without end; and the same file known under any name.
#include "host/common/script_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/unix_socket.h"

namespace vornak {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

constexpr std::chrono::milliseconds kPatience = 300ms;

// Writes `text` into the fifo at `path` from a thread of its own, then closes it unless
// `keep_open`, in which case it stays open until the object goes.
class FifoWriter {
 public:
  FifoWriter(std::filesystem::path path, std::string text, bool keep_open)
      : thread_([=, this] {
          const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
          if (fd < 0) return;
          [[maybe_unused]] const auto written = ::write(fd, text.data(), text.size());
          if (keep_open) {
            while (!done_.load()) std::this_thread::sleep_for(10ms);
          }
          ::close(fd);
        }) {}
  ~FifoWriter() {
    done_ = true;
    // A writer that never got the fifo open is let go by opening it ourselves.
    const int fd = ::open(path_for_release_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_.join();
    if (fd >= 0) ::close(fd);
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;
  void release_through(std::filesystem::path path) { path_for_release_ = std::move(path); }

 private:
  std::atomic<bool> done_ = false;
  std::filesystem::path path_for_release_;
  std::thread thread_;
};

void make_fifo(const std::filesystem::path& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
}

struct Outcome {
  std::optional<std::string> text;  // read
  std::string cause;                // else refused, or not opened
  bool opened = true;
};

Outcome read_outcome(const std::filesystem::path& path,
                     std::chrono::milliseconds patience = kPatience) {
  try {
    return {read_script_file(path, patience).text, "", true};
  } catch (const ScriptFileError& error) {
    return {std::nullopt, error.what(), error.opened()};
  }
}

TEST(ScriptFile, EachKindOfFileIsReadOnceOrRefusedWithItsCause) {
  struct Case {
    const char* kind;
    // Makes the path to read in `dir`; may leave a writer running until the case ends.
    std::function<std::filesystem::path(const TempDir& dir, std::optional<FifoWriter>& writer)>
        make;
    std::optional<std::string> text;
    std::string cause;
    bool opened = true;
  };
  const std::string sixteen_mb(kLargestKeyScript, 'a');
  const std::vector<Case> cases = {
      {"a file", [](const TempDir& d, auto&) { return d.write_file("k", "B\nN\n"); }, "B\nN\n", ""},
      {"an empty file", [](const TempDir& d, auto&) { return d.write_file("k", ""); }, "", ""},
      {"a file of 16 MB", [&](const TempDir& d, auto&) { return d.write_file("k", sixteen_mb); },
       sixteen_mb, ""},
      {"a file of 16 MB and a byte",
       [&](const TempDir& d, auto&) { return d.write_file("k", sixteen_mb + "a"); }, std::nullopt,
       "is larger than 16 MB"},
      {"a link to a file",
       [](const TempDir& d, auto&) {
         d.write_file("k", "x\n");
         std::filesystem::create_symlink("k", d / "link");
         return d / "link";
       },
       "x\n", ""},
      {"a directory", [](const TempDir& d, auto&) { return d.path(); }, std::nullopt,
       "is a directory"},
      {"a link to a directory",
       [](const TempDir& d, auto&) {
         std::filesystem::create_directory(d / "sub");
         std::filesystem::create_symlink("sub", d / "link");
         return d / "link";
       },
       std::nullopt, "is a directory"},
      {"/dev/zero", [](const TempDir&, auto&) { return std::filesystem::path("/dev/zero"); },
       std::nullopt, "is a device, not a file"},
      {"/dev/null", [](const TempDir&, auto&) { return std::filesystem::path("/dev/null"); },
       std::nullopt, "is a device, not a file"},
      {"a fifo without a writer",
       [](const TempDir& d, auto&) {
         make_fifo(d / "fifo");
         return d / "fifo";
       },
       std::nullopt, "gave nothing to read within 0.3 seconds"},
      {"a fifo whose writer writes and closes",
       [](const TempDir& d, std::optional<FifoWriter>& writer) {
         make_fifo(d / "fifo");
         writer.emplace(d / "fifo", "B\n", false);
         writer->release_through(d / "fifo");
         return d / "fifo";
       },
       "B\n", ""},
      {"a fifo whose writer never closes",
       [](const TempDir& d, std::optional<FifoWriter>& writer) {
         make_fifo(d / "fifo");
         writer.emplace(d / "fifo", "B\n", true);
         writer->release_through(d / "fifo");
         return d / "fifo";
       },
       std::nullopt, "did not end within 0.3 seconds"},
      {"a missing file", [](const TempDir& d, auto&) { return d / "missing"; }, std::nullopt,
       "No such file or directory", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const TempDir dir;
    std::optional<FifoWriter> writer;
    const std::filesystem::path path = c.make(dir, writer);
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = read_outcome(path);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience + 2s) << "it waited";
    EXPECT_EQ(outcome.text, c.text);
    EXPECT_EQ(outcome.cause, c.cause);
    EXPECT_EQ(outcome.opened, c.opened);
  }
}

// A socket cannot be opened as a file: refused without trying.
TEST(ScriptFile, ASocketIsRefused) {
  const TempDir dir;
  const test::UnixSocket socket(dir / "socket");
  const Outcome outcome = read_outcome(dir / "socket");
  EXPECT_FALSE(outcome.text);
  EXPECT_EQ(outcome.cause, "is a socket, not a file");
}

// A pipe (what `--play <(...)` names) is read to its end once, whatever it brings in
// several writes; reading its name a second time would find it empty.
TEST(ScriptFile, APipeIsReadWholeOnce) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  std::thread writer([fd = ends[1]] {
    for (const char* part : {"B\n", "will it rain\n", "N\n"}) {
      [[maybe_unused]] const auto written = ::write(fd, part, std::strlen(part));
      std::this_thread::sleep_for(20ms);
    }
    ::close(fd);
  });
  const std::filesystem::path name = "/proc/self/fd/" + std::to_string(ends[0]);
  const Outcome outcome = read_outcome(name, kScriptPatience);
  writer.join();
  EXPECT_EQ(outcome.text, "B\nwill it rain\nN\n") << outcome.cause;
  ::close(ends[0]);
}

// A pipe that brings more than 16 MB is refused once it has: what comes after is never held.
TEST(ScriptFile, APipeThatBringsMoreThan16MBIsRefused) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  std::thread writer([fd = ends[1]] {
    // The reader gives up and closes its end: the writes fail, with no SIGPIPE for this
    // thread (the signal stays blocked and pending, and goes with the thread).
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    const std::string block(1 << 20, 'a');
    for (int n = 0; n < 32; ++n) {
      if (::write(fd, block.data(), block.size()) < 0) break;
    }
    ::close(fd);
  });
  const Outcome outcome = read_outcome("/proc/self/fd/" + std::to_string(ends[0]), kScriptPatience);
  ::close(ends[0]);
  writer.join();
  EXPECT_FALSE(outcome.text);
  EXPECT_EQ(outcome.cause, "is larger than 16 MB");
}

TEST(ScriptFile, TheSameFileIsKnownUnderAnyName) {
  const TempDir dir;
  const FileIdentity script = read_script_file(dir.write_file("keys.txt", "x\n")).identity;
  std::filesystem::create_hard_link(dir / "keys.txt", dir / "hard");
  std::filesystem::create_symlink(dir / "keys.txt", dir / "soft");
  std::filesystem::create_symlink("soft", dir / "soft2");
  std::filesystem::create_directory(dir / "sub");
  dir.write_file("other.txt", "x\n");
  std::filesystem::create_symlink("missing", dir / "dangling");
  const std::vector<std::pair<std::filesystem::path, bool>> cases = {
      {dir / "keys.txt", true}, {dir / "sub/../keys.txt", true}, {dir / "hard", true},
      {dir / "soft", true},     {dir / "soft2", true},           {dir / "other.txt", false},
      {dir / "missing", false}, {dir / "dangling", false},       {dir / "sub", false},
  };
  for (const auto& [path, same] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(is_same_file(path, script), same);
  }
}

}  // namespace
}  // namespace vornak
