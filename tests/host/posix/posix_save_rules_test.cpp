// What a save on the POSIX files may replace: only a regular file, through a link only the
// regular file it names, and only a file the user may write; root too is stopped by a file
// that nobody may write. Whatever is refused stays exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/posix/posix_files.h"
#include "screens/responses/answers_file.h"
#include "screens/responses/file_problem.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/unix_socket.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;

// An ordinary user who saves, and another one whose files they meet; neither needs a name.
constexpr uid_t kSaver = 65534;
constexpr uid_t kOther = 65533;

std::string twelve_lines(std::string_view prefix) {
  std::string bytes;
  for (int k = 1; k <= 12; ++k) bytes += std::string(prefix) + std::to_string(k) + "\r\n";
  return bytes;
}

Answers new_answers() {
  Answers answers;
  for (int k = 1; k <= 12; ++k) answers.set_slot(k, "New " + std::to_string(k));
  return answers;
}

std::optional<FileProblem> save_problem(const fs::path& dir) {
  try {
    PosixFiles files(dir);
    save_answers_file(files, new_answers());
  } catch (const AnswersFileError& error) {
    return error.problem;
  }
  return std::nullopt;
}

// A problem as a child's exit code: 0 for none.
int exit_code(std::optional<FileProblem> problem) {
  return problem ? 1 + static_cast<int>(*problem) : 0;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The kind of file at `path`, without following a link.
mode_t kind_of(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

// Something that is no regular file, made at a path; false when this user cannot make it.
struct NoRegularFile {
  const char* name;
  mode_t kind;
  std::function<bool(const fs::path&)> make;
};

void PrintTo(const NoRegularFile& thing, std::ostream* out) {
  *out << thing.name;
}

// A socket's name, left behind by a socket that has gone.
bool make_socket(const fs::path& path) {
  try {
    const test::UnixSocket socket(path);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

const NoRegularFile kNoRegularFiles[] = {
    {"Fifo", S_IFIFO, [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }},
    {"Socket", S_IFSOCK, make_socket},
    {"Directory", S_IFDIR,
     [](const fs::path& p) {
       return fs::create_directory(p) && (std::ofstream(p / "inside") << "kept").good();
     }},
    // A null device of its own, so that a save that went wrong harms no device of the system.
    {"CharacterDevice", S_IFCHR,
     [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
};

class NoRegularFileInTheWay : public ::testing::TestWithParam<NoRegularFile> {};

TEST_P(NoRegularFileInTheWay, IsRefusedAndStaysAsItWas) {
  const NoRegularFile& thing = GetParam();
  TempDir dir;
  if (!thing.make(dir / "answ.dat")) GTEST_SKIP() << "cannot make it: " << std::strerror(errno);
  EXPECT_EQ(save_problem(dir.path()), FileProblem::PathFileAccessError);
  EXPECT_EQ(kind_of(dir / "answ.dat"), thing.kind);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"answ.dat"}) << "nothing left behind";
  if (thing.kind == S_IFDIR) {
    EXPECT_EQ(read_file(dir / "answ.dat" / "inside"), "kept");
  }
}

TEST_P(NoRegularFileInTheWay, ThroughALinkIsRefusedAndBothStay) {
  const NoRegularFile& thing = GetParam();
  TempDir dir;
  fs::create_directory(dir / "elsewhere");
  if (!thing.make(dir / "elsewhere" / "thing")) {
    GTEST_SKIP() << "cannot make it: " << std::strerror(errno);
  }
  fs::create_symlink("elsewhere/thing", dir / "answ.dat");
  EXPECT_EQ(save_problem(dir.path()), FileProblem::PathFileAccessError);
  EXPECT_EQ(kind_of(dir / "elsewhere" / "thing"), thing.kind);
  EXPECT_EQ(kind_of(dir / "answ.dat"), S_IFLNK);
  EXPECT_EQ(fs::read_symlink(dir / "answ.dat"), "elsewhere/thing");
  EXPECT_EQ(names_in(dir / "elsewhere"), std::vector<std::string>{"thing"});
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"answ.dat", "elsewhere"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoRegularFileInTheWay, ::testing::ValuesIn(kNoRegularFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveThroughALink, ALinkToNothingIsRefusedAndMakesNoFile) {
  TempDir dir;
  fs::create_symlink("missing/answers.txt", dir / "answ.dat");
  fs::create_directory(dir / "missing");
  EXPECT_EQ(save_problem(dir.path()), FileProblem::PathFileAccessError);
  EXPECT_EQ(kind_of(dir / "answ.dat"), S_IFLNK);
  EXPECT_TRUE(fs::is_empty(dir / "missing"));
}

TEST(SaveThroughALink, AChainOfLinksReplacesTheFileAtItsEnd) {
  TempDir dir;
  dir.write_file("real/answers.txt", twelve_lines("Old "));
  fs::create_symlink("real/answers.txt", dir / "middle");
  fs::create_symlink("middle", dir / "answ.dat");
  EXPECT_EQ(save_problem(dir.path()), std::nullopt);
  EXPECT_EQ(read_file(dir / "real/answers.txt"), twelve_lines("New "));
  EXPECT_EQ(kind_of(dir / "middle"), S_IFLNK);
  EXPECT_EQ(kind_of(dir / "answ.dat"), S_IFLNK);
}

TEST(SaveThroughALink, ALinkToAFileNobodyMayWriteIsDeniedAndTheFileStays) {
  TempDir dir;
  dir.write_file("real/answers.txt", twelve_lines("Old "));
  fs::permissions(dir / "real/answers.txt", fs::perms::owner_read | fs::perms::group_read);
  fs::create_symlink("real/answers.txt", dir / "answ.dat");
  EXPECT_EQ(save_problem(dir.path()), FileProblem::PermissionDenied);
  EXPECT_EQ(read_file(dir / "real/answers.txt"), twelve_lines("Old "));
  EXPECT_EQ(names_in(dir / "real"), std::vector<std::string>{"answers.txt"});
}

// Who saves a file of which mode and whose, in a folder anyone may write to.
struct WriteCase {
  const char* name;
  mode_t mode;
  bool saver_is_root;  // else the ordinary user kSaver
  bool saver_owns;     // else the file is kOther's
  std::optional<FileProblem> expected;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.name;
}

class WhoMayWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WhoMayWrite, TheSaveFollowsTheFilesPermissions) {
  const WriteCase& c = GetParam();
  const bool root = ::geteuid() == 0;
  if (!root && (c.saver_is_root || !c.saver_owns)) {
    GTEST_SKIP() << "needs root to hand files to other users";
  }
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const fs::path shared = dir / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all);  // anyone may add, rename and remove files
  const fs::path file = shared / "answ.dat";
  std::ofstream(file, std::ios::binary) << twelve_lines("Old ");
  const uid_t owner = !root ? ::geteuid() : c.saver_owns ? (c.saver_is_root ? 0 : kSaver) : kOther;
  if (root) {
    ASSERT_EQ(::chown(file.c_str(), owner, owner), 0) << std::strerror(errno);
  }
  ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);

  const int code =
      test::in_child([&] {
        if (root && !c.saver_is_root && (::setgid(kSaver) != 0 || ::setuid(kSaver) != 0)) return 99;
        return exit_code(save_problem(shared));
      }).exit_code;
  ASSERT_NE(code, 99) << "cannot become an ordinary user";
  EXPECT_EQ(code, exit_code(c.expected));

  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, c.mode) << "the permissions stay";
  EXPECT_EQ(names_in(shared), std::vector<std::string>{"answ.dat"}) << "nothing left behind";
  if (c.expected) {
    EXPECT_EQ(read_file(file), twelve_lines("Old "));
    EXPECT_EQ(status.st_uid, owner);
  } else {
    EXPECT_EQ(read_file(file), twelve_lines("New "));
    // Saved by root or by the owner, the file stays its owner's.
    if (c.saver_is_root || c.saver_owns) {
      EXPECT_EQ(status.st_uid, owner);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WhoMayWrite,
    ::testing::Values(
        WriteCase{"OwnFileWithoutWritePermission", 0444, false, true,
                  FileProblem::PermissionDenied},
        WriteCase{"OwnWritableFile", 0640, false, true, std::nullopt},
        WriteCase{"AnotherUsersFileOnlyTheyMayWrite", 0644, false, false,
                  FileProblem::PermissionDenied},
        WriteCase{"AnotherUsersFileAnyoneMayWrite", 0666, false, false, std::nullopt},
        WriteCase{"RootAndAnotherUsersReadOnlyFile", 0444, true, false,
                  FileProblem::PermissionDenied},
        WriteCase{"RootAndItsOwnReadOnlyFile", 0400, true, true, FileProblem::PermissionDenied},
        WriteCase{"RootAndAnotherUsersWritableFile", 0644, true, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornak
