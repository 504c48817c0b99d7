// A save on the POSIX files that is cut short by a crash: the old file stays whole, the
// new content leaves no file behind (none at all where the system has files without a
// name), and the next save removes what a crashed save of another process left.
//
// VORNAK_SAVE_KILLS sets the kills of the kill -9 loop per way of writing (default 20),
// VORNAK_SAVE_KILL_MB the size of each save in MB (default 4); scripts/soak.sh runs it longer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/posix/posix_files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;

int setting(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : otherwise;
}

std::string lines_of(char letter, std::size_t size) {
  std::string bytes;
  bytes.reserve(size);
  for (int k = 1; k <= 12; ++k) {
    bytes.append(size / 12 - 2, letter);
    bytes += "\r\n";
  }
  return bytes;
}

// The names in `dir` other than answ.dat: what saves left behind.
std::vector<std::string> left_beside(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() != "answ.dat") names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A process that has ended and been waited for: its number names no process now.
pid_t gone_process() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

std::string temp_of(pid_t pid, int attempt = 0, std::string_view name = "answ.dat") {
  return "." + std::string(name) + "." + std::to_string(pid) + "-" + std::to_string(attempt) +
         ".tmp";
}

TEST(SaveAfterACrash, RemovesTheTemporaryFilesOfSavesWhoseProcessHasGone) {
  TempDir dir;
  dir.write_file("answ.dat", lines_of('o', 120));
  const pid_t gone = gone_process();
  const pid_t alive = ::fork();
  if (alive == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::vector<std::string> removed = {temp_of(gone), temp_of(gone, 7)};
  const std::vector<std::string> kept = {
      temp_of(alive),                 // its save may still be running
      temp_of(::getpid()),            // this process's own
      temp_of(gone, 0, "other.dat"),  // another file's
      temp_of(gone) + ".bak",         // not the pattern
      "." + temp_of(gone).substr(2),  // nor this (no leading dot before the name)
      ".answ.dat.x" + std::to_string(gone) + "-0.tmp",
      "answ.dat.bak",
  };
  for (const auto& name : removed) dir.write_file(name, "half a save");
  for (const auto& name : kept) dir.write_file(name, "someone's");
  fs::create_directory(dir / temp_of(gone, 3));  // only files are removed

  PosixFiles(dir.path()).replace("answ.dat", lines_of('n', 120));
  ::kill(alive, SIGKILL);
  ::waitpid(alive, nullptr, 0);

  EXPECT_EQ(read_file(dir / "answ.dat"), lines_of('n', 120));
  std::vector<std::string> expected = kept;
  expected.push_back(temp_of(gone, 3));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left_beside(dir.path()), expected);
}

// A crash at a known moment: past a file size limit the write raises SIGXFSZ, whose default
// ends the process at once, half way through writing the new content.
void crash_while_saving(const fs::path& dir, TemporaryFiles temporaries) {
  const test::ChildOutcome outcome = test::in_child([&] {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit no_core{0, 0};
    const rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 99;
    PosixFiles(dir, temporaries).replace("answ.dat", lines_of('n', 100'000));
    return 0;
  });
  EXPECT_EQ(outcome.signal, SIGXFSZ) << "exit code " << outcome.exit_code;
}

TEST(SaveAfterACrash, ACrashWhileWritingLeavesNoFileBehind) {
  TempDir dir;
  dir.write_file("answ.dat", lines_of('o', 1200));
  crash_while_saving(dir.path(), TemporaryFiles::Unnamed);
  EXPECT_EQ(read_file(dir / "answ.dat"), lines_of('o', 1200));
  EXPECT_EQ(left_beside(dir.path()), std::vector<std::string>{});
}

TEST(SaveAfterACrash, WhatANamedTemporaryFileLeavesTheNextSaveRemoves) {
  TempDir dir;
  dir.write_file("answ.dat", lines_of('o', 1200));
  crash_while_saving(dir.path(), TemporaryFiles::Named);
  EXPECT_EQ(read_file(dir / "answ.dat"), lines_of('o', 1200));
  const std::vector<std::string> left = left_beside(dir.path());
  ASSERT_EQ(left.size(), 1u) << "the crash left its file";
  EXPECT_TRUE(left[0].starts_with(".answ.dat.") && left[0].ends_with("-0.tmp")) << left[0];

  PosixFiles(dir.path(), TemporaryFiles::Named).replace("answ.dat", lines_of('n', 1200));
  EXPECT_EQ(read_file(dir / "answ.dat"), lines_of('n', 1200));
  EXPECT_EQ(left_beside(dir.path()), std::vector<std::string>{});
}

struct KillLoop {
  int kills = 0;
  int whole = 0;            // the file was one of the two contents, byte for byte
  int left_after_kill = 0;  // kills after which a temporary file was there
  int left_after_save = 0;  // temporary files there after the next save
};

// Saves two large contents in turn in a child and kills it with SIGKILL at a random moment
// within two saves' time, again and again; each new child's saves first clear what the last
// one left.
KillLoop kill_loop(TemporaryFiles temporaries, int kills, std::size_t size) {
  TempDir dir;
  const std::string first = lines_of('a', size);
  const std::string second = lines_of('b', size);
  PosixFiles files(dir.path(), temporaries);
  const auto start = std::chrono::steady_clock::now();
  files.replace("answ.dat", first);
  const auto one_save = std::chrono::steady_clock::now() - start;

  std::random_device seed_source;
  const unsigned seed = seed_source();
  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(2 * one_save).count());
  KillLoop loop;
  std::vector<pid_t> children;
  for (int k = 0; k < kills; ++k) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      try {
        PosixFiles mine(dir.path(), temporaries);
        for (;;) {
          mine.replace("answ.dat", first);
          mine.replace("answ.dat", second);
        }
      } catch (...) {
      }
      ::_exit(1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ++loop.kills;
    const std::string now = read_file(dir / "answ.dat");
    if (now == first || now == second) ++loop.whole;
    const std::vector<std::string> left = left_beside(dir.path());
    if (!left.empty()) ++loop.left_after_kill;
    // Never more than one: each save first clears what the killed ones before left. (A
    // child killed before its first save clears nothing, so it may be an earlier child's.)
    children.push_back(child);
    EXPECT_LE(left.size(), 1u) << "seed " << seed;
    if (!left.empty()) {
      EXPECT_TRUE(std::ranges::any_of(children, [&](pid_t pid) { return left[0] == temp_of(pid); }))
          << left[0] << ", seed " << seed;
    }
  }
  files.replace("answ.dat", second);
  loop.left_after_save = static_cast<int>(left_beside(dir.path()).size());
  EXPECT_EQ(read_file(dir / "answ.dat"), second);
  return loop;
}

void report(const char* way, const KillLoop& loop, std::size_t size) {
  std::printf(
      "  %s temporary files, %zu MB saves: %d kills, old file whole after %d, a temporary "
      "file left after %d, %d left after the next save\n",
      way, size >> 20, loop.kills, loop.whole, loop.left_after_kill, loop.left_after_save);
}

TEST(SaveAfterACrash, KilledAtAnyMomentTheFileStaysWholeAndNothingIsLeft) {
  const int kills = setting("VORNAK_SAVE_KILLS", 20);
  const std::size_t size = static_cast<std::size_t>(setting("VORNAK_SAVE_KILL_MB", 4)) << 20;
  const KillLoop unnamed = kill_loop(TemporaryFiles::Unnamed, kills, size);
  report("unnamed", unnamed, size);
  EXPECT_EQ(unnamed.whole, unnamed.kills);
  EXPECT_EQ(unnamed.left_after_save, 0);

  const KillLoop named = kill_loop(TemporaryFiles::Named, kills, size);
  report("named", named, size);
  EXPECT_EQ(named.whole, named.kills);
  EXPECT_EQ(named.left_after_save, 0);
}

}  // namespace
}  // namespace vornak
