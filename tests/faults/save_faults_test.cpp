// Saving the answers onto a disk that is full or read-only, through the whole program: the
// cause is shown until a key, the old answ.dat stays byte for byte, no file is left behind,
// the answers in the table stay, and the program goes on.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/own_answers.h"
#include "support/screen_text.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using test::kListAnswersThenEnd;
using test::own_answer;
using test::read_file;
using test::screen_dump;
using test::screen_row;
using test::shot_at;
using test::TempDir;

// A small memory file system mounted on a directory while it lives (root only).
class ScopedTmpfs {
 public:
  ScopedTmpfs(const fs::path& dir, const char* options) : dir_(dir) {
    mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
  }
  ~ScopedTmpfs() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  ScopedTmpfs(const ScopedTmpfs&) = delete;
  ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
  bool mounted() const { return mounted_; }
  bool make_read_only() {
    return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

std::string old_file() {
  std::string bytes;
  for (int k = 1; k <= 12; ++k) bytes += "Old " + std::to_string(k) + "\r\n";
  return bytes;
}

// Writes until the file system has no room left.
void fill_up(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  const std::string block(512, 'f');
  for (int n = 0; n < 100'000 && out; ++n) {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.flush();
  }
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Own answers, "E", a key at the message, then the list of the answers and the end.
test::SimRun save_in(const fs::path& dir) {
  test::SimOptions options;
  options.directory = dir;
  return test::run_sim(test::script_to_responses_with_own_answers() + "E\nx{NoEnter}\n" +
                           std::string(kListAnswersThenEnd),
                       options);
}

void expect_refused_save(const test::SimRun& run, std::string_view message) {
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  EXPECT_EQ(run.script_lines_left, 0u);
  const Shot& problem = shot_at(run, "KEY");
  EXPECT_EQ(screen_row(problem, 1), "") << screen_dump(problem);
  EXPECT_EQ(screen_row(problem, 2), message) << screen_dump(problem);
  EXPECT_EQ(screen_row(problem, 3), "");
  EXPECT_EQ(screen_row(problem, 4), "Hit any key to return to the menu");
  const Shot& list = shot_at(run, "Which number would you like to change?", 1);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(screen_row(list, 2 * k - 1), own_answer(k)) << "slot " << k << "\n"
                                                          << screen_dump(list);
  }
}

// Straight from the start the table holds twelve empty answers; "E" then must not blank
// the user's good file.
TEST(SaveFaults, SavingTheEmptyTableAtStartKeepsAGoodFile) {
  TempDir dir;
  std::ofstream(dir / "answ.dat", std::ios::binary) << old_file();
  test::SimOptions options;
  options.directory = dir.path();
  const test::SimRun run = test::run_sim("A\nE\nx{NoEnter}\nD\n\n", options);
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  const Shot& refused = shot_at(run, "KEY");
  EXPECT_EQ(screen_row(refused, 2), "There are no responses to save") << screen_dump(refused);
  EXPECT_EQ(screen_row(refused, 4), "Hit any key to return to the menu");
  EXPECT_EQ(read_file(dir / "answ.dat"), old_file());
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"answ.dat"});
}

// A file nobody may write is the user's way of keeping it: refused, root or not.
TEST(SaveFaults, AReadOnlyFileIsDeniedAndStays) {
  TempDir dir;
  std::ofstream(dir / "answ.dat", std::ios::binary) << old_file();
  fs::permissions(dir / "answ.dat", fs::perms::owner_read | fs::perms::group_read);
  expect_refused_save(save_in(dir.path()), "Permission denied");
  EXPECT_EQ(read_file(dir / "answ.dat"), old_file());
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"answ.dat"});
  EXPECT_EQ(fs::status(dir / "answ.dat").permissions(),
            fs::perms::owner_read | fs::perms::group_read);
}

// A link to a fifo: the save neither waits for a reader nor puts a file in the fifo's place.
TEST(SaveFaults, ALinkToAFifoIsAnAccessErrorAndTheFifoStays) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0666), 0);
  fs::create_symlink("pipe", dir / "answ.dat");
  expect_refused_save(save_in(dir.path()), "Path/File access error");
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir / "answ.dat"));
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"answ.dat", "pipe"}));
}

TEST(SaveFaults, AFullDiskKeepsTheOldFileWhole) {
  TempDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  ScopedTmpfs tmpfs(disk, "size=64k");
  if (!tmpfs.mounted())
    GTEST_SKIP() << "cannot mount a small file system: " << std::strerror(errno);
  std::ofstream(disk / "answ.dat", std::ios::binary) << old_file();
  fill_up(disk / "filler");

  expect_refused_save(save_in(disk), "Disk full");
  EXPECT_EQ(read_file(disk / "answ.dat"), old_file());
  EXPECT_EQ(names_in(disk), (std::vector<std::string>{"answ.dat", "filler"}));
}

TEST(SaveFaults, AReadOnlyDiskKeepsTheOldFile) {
  TempDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  ScopedTmpfs tmpfs(disk, "size=64k");
  if (tmpfs.mounted()) {
    std::ofstream(disk / "answ.dat", std::ios::binary) << old_file();
    ASSERT_TRUE(tmpfs.make_read_only()) << std::strerror(errno);
  } else if (::geteuid() != 0) {
    // An ordinary user: a directory without write permission does as well.
    std::ofstream(disk / "answ.dat", std::ios::binary) << old_file();
    fs::permissions(disk, fs::perms::owner_read | fs::perms::owner_exec);
  } else {
    GTEST_SKIP() << "root, and no small file system to make read-only";
  }

  expect_refused_save(save_in(disk), "Path/File access error");
  EXPECT_EQ(read_file(disk / "answ.dat"), old_file());
  EXPECT_EQ(names_in(disk), std::vector<std::string>{"answ.dat"});
  if (!tmpfs.mounted()) fs::permissions(disk, fs::perms::owner_all);
}

}  // namespace
}  // namespace vornak
