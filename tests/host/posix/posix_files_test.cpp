// The answers file on the POSIX files: which name is read, each failure to open or read it,
// and saving that replaces the file whole or not at all.
#include "host/posix/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "host/posix/errno_fault.h"
#include "screens/responses/answers_file.h"
#include "screens/responses/file_problem.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;

// The core's reading and saving on the POSIX files of `dir`.
std::array<std::string, Answers::kSlots> read_answers_file(const fs::path& dir) {
  PosixFiles files(dir);
  // The qualifier picks the core's function, declared directly in vornak, over this helper of the
  // same name in the unnamed namespace.
  return vornak::read_answers_file(files);
}
void save_answers_file(const fs::path& dir, const Answers& answers) {
  // A new PosixFiles for each call, so a read after a save sees only what is on the disk.
  PosixFiles files(dir);
  vornak::save_answers_file(files, answers);
}

// Ends each line with CR LF, as a save does. With the default prefix nine lines take 10 bytes and
// three take 11, 123 in all.
std::string twelve_lines(std::string_view prefix = "Answer ") {
  std::string bytes;
  for (int k = 1; k <= 12; ++k) bytes += std::string(prefix) + std::to_string(k) + "\r\n";
  return bytes;
}

// The problem reading `dir` runs into; nothing when all twelve answers were read.
std::optional<FileProblem> read_problem(const fs::path& dir) {
  // Only AnswersFileError becomes a value; another exception passes through and fails the test.
  try {
    read_answers_file(dir);
  } catch (const AnswersFileError& error) {
    return error.problem;
  }
  return std::nullopt;
}

std::optional<FileProblem> save_problem(const fs::path& dir, const Answers& answers) {
  try {
    save_answers_file(dir, answers);
  } catch (const AnswersFileError& error) {
    return error.problem;
  }
  return std::nullopt;
}

// Runs `action` in a child process (for process-wide limits and identities) and returns
// the child's exit code (-1 when it did not exit by itself).
int in_child(const std::function<int()>& action) {
  return test::in_child(action).exit_code;
}

// A problem as a child's exit code: 0 for none.
int exit_code(std::optional<FileProblem> problem) {
  // Shifted by one, so that a problem whose enum value is 0 still differs from success. The tests
  // use 99 for a setup that could not be made, so no problem may ever reach that code.
  return problem ? 1 + static_cast<int>(*problem) : 0;
}

// Slots count from 1: the prefix "New " puts "New 3" into slot 3.
Answers numbered_answers(std::string_view prefix) {
  Answers answers;
  for (int k = 1; k <= 12; ++k) answers.set_slot(k, std::string(prefix) + std::to_string(k));
  return answers;
}

// The names in `dir`, to see that a save leaves no file of its own behind.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // Directory iteration has no set order, so the names are sorted before they are compared with a
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReadAnswersFile, ReadsTheTwelveAnswersOfAnswDat) {
  TempDir dir;
  // The thirteenth line is extra and must neither fail the read nor push out an answer.
  dir.write_file("answ.dat", twelve_lines() + "extra\r\n");
  const auto answers = read_answers_file(dir.path());
  EXPECT_EQ(answers[0], "Answer 1");
  EXPECT_EQ(answers[11], "Answer 12");
}

TEST(ReadAnswersFile, TakesAnotherCasingOnlyWhenAnswDatIsMissing) {
  {
    TempDir dir;
    dir.write_file("ANSW.DAT", twelve_lines("Upper "));
    EXPECT_EQ(read_answers_file(dir.path())[0], "Upper 1");
  }
  {
    TempDir dir;
    dir.write_file("ANSW.DAT", twelve_lines("Upper "));
    // Both casings exist side by side, and the exact name wins although ANSW.DAT comes first in
    // byte order.
    dir.write_file("answ.dat", twelve_lines("Lower "));
    EXPECT_EQ(read_answers_file(dir.path())[0], "Lower 1");
  }
  {
    TempDir dir;
    dir.write_file("Answ.Dat", twelve_lines("Mixed "));
    // The names first differ at the second letter, where N (0x4E) comes before n (0x6E).
    dir.write_file("ANSW.DAT", twelve_lines("Upper "));
    EXPECT_EQ(read_answers_file(dir.path())[0], "Upper 1") << "the first name in byte order";
  }
  {
    TempDir dir;
    // The whole name has to match apart from case; a longer name that contains it does not count.
    dir.write_file("answ.dat.bak", twelve_lines());
    dir.write_file("xansw.dat", twelve_lines());
    EXPECT_EQ(read_problem(dir.path()), FileProblem::FileNotFound);
  }
}

TEST(ReadAnswersFile, EachFailureToOpenOrRead) {
  TempDir missing;
  EXPECT_EQ(read_problem(missing.path()), FileProblem::FileNotFound);

  TempDir directory;
  // A directory can be opened for reading on POSIX, so a successful open alone does not prove that
  // there is a file to read.
  fs::create_directory(directory / "answ.dat");
  EXPECT_EQ(read_problem(directory.path()), FileProblem::PathFileAccessError);

  TempDir upper_directory;
  // A directory under the other casing still counts as the match; skipping it would give
  // FileNotFound.
  fs::create_directory(upper_directory / "ANSW.DAT");
  EXPECT_EQ(read_problem(upper_directory.path()), FileProblem::PathFileAccessError);

  TempDir eleven;
  const std::string lines = twelve_lines();
  // Cuts just before the twelfth line, leaving eleven complete ones, so it is the twelfth read
  // that runs out.
  eleven.write_file("answ.dat", lines.substr(0, lines.find("Answer 12")));
  EXPECT_EQ(read_problem(eleven.path()), FileProblem::InputPastEndOfFile);

  TempDir dangling;
  // The name is in the directory but opening it finds nothing, and that counts as a missing file.
  fs::create_symlink(dangling / "nowhere", dangling / "answ.dat");
  EXPECT_EQ(read_problem(dangling.path()), FileProblem::FileNotFound);
}

TEST(ReadAnswersFile, APipeIsRefusedWithoutWaitingForAWriter) {
  TempDir dir;
  // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
  // here, so a plain open would hang the test.
  ASSERT_EQ(::mkfifo((dir / "answ.dat").c_str(), 0644), 0);
  EXPECT_EQ(read_problem(dir.path()), FileProblem::PathFileAccessError);
}

// Permission bits do not stop root, so as root the read runs in a child that has become
// an ordinary user.
TEST(ReadAnswersFile, AFileWithoutReadPermissionIsAnAccessError) {
  TempDir dir;
  dir.write_file("answ.dat", twelve_lines());
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir / "answ.dat", fs::perms::none);
  const int code = in_child([&] {
    // The group changes first, because after setuid the process no longer has the right to change
    // it. Doing this in the child leaves the test program its own identity.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 99;
    // The directory itself must be open to the user, or the test proves nothing.
    if (::access(dir.path().c_str(), X_OK) != 0) return 99;
    return exit_code(read_problem(dir.path()));
  });
  if (code == 99) GTEST_SKIP() << "cannot become an ordinary user who reaches the directory";
  EXPECT_EQ(code, exit_code(FileProblem::PathFileAccessError));
}

TEST(FaultFromErrno, MapsSharingAccessAndSpaceErrorsToTheirMessages) {
  const struct {
    int error;
    FileProblem expected;
  } cases[] = {
      {EBUSY, FileProblem::PermissionDenied},
      {ETXTBSY, FileProblem::PermissionDenied},
      {EAGAIN, FileProblem::PermissionDenied},
      {ENOLCK, FileProblem::PermissionDenied},
      {EDEADLK, FileProblem::PermissionDenied},
      {EACCES, FileProblem::PathFileAccessError},
      {EPERM, FileProblem::PathFileAccessError},
      {EROFS, FileProblem::PathFileAccessError},
      {EISDIR, FileProblem::PathFileAccessError},
      {ENOSPC, FileProblem::DiskFull},
      {EDQUOT, FileProblem::DiskFull},
      {EFBIG, FileProblem::DiskFull},
      {ENOENT, FileProblem::FileNotFound},
      {ELOOP, FileProblem::FileNotFound},
      {EMFILE, FileProblem::FileNotFound},
      {ENAMETOOLONG, FileProblem::FileNotFound},
  };
  for (const auto& c : cases) {
    // Checks two steps as one, errno to fault and fault to problem. NotFound is the fault handed
    // in, and EMFILE, which says nothing about a missing file, comes out as FileNotFound.
    EXPECT_EQ(problem_from_fault(fault_from_errno(c.error, FileFault::NotFound)), c.expected)
        << std::strerror(c.error);
  }
  EXPECT_EQ(file_problem_message(FileProblem::FileNotFound), "File not found");
  EXPECT_EQ(file_problem_message(FileProblem::InputPastEndOfFile), "Input past end of file");
  EXPECT_EQ(file_problem_message(FileProblem::PermissionDenied), "Permission denied");
  EXPECT_EQ(file_problem_message(FileProblem::PathFileAccessError), "Path/File access error");
  EXPECT_EQ(file_problem_message(FileProblem::DiskFull), "Disk full");
}

TEST(SaveAnswersFile, WritesTwelveLinesThatReadBackTheSame) {
  TempDir dir;
  Answers answers = numbered_answers("Saved ");
  answers.set_slot(5, "");
  answers.set_slot(7, "two  inner blanks");
  // Two blanks in a row, and below bytes above 0x7F that are not valid UTF-8: both must come back
  // byte for byte, with no tidying or conversion.
  answers.set_slot(9, "\x82t\xe9");
  save_answers_file(dir.path(), answers);

  std::string expected;
  // Built from what the slots hold, not from the literals above, so the file is compared with the
  // answers as stored.
  for (int k = 1; k <= 12; ++k) expected += answers.slot(k) + "\r\n";
  EXPECT_EQ(read_file(dir / "answ.dat"), expected);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"answ.dat"});

  const auto back = read_answers_file(dir.path());
  for (int k = 1; k <= 12; ++k) {
    // The array counts from 0 and the slots from 1: slot 5 is back[4].
    EXPECT_EQ(back[static_cast<std::size_t>(k - 1)], answers.slot(k)) << "slot " << k;
  }
}

TEST(SaveAnswersFile, ReplacesTheOldFileAndKeepsItsPermissions) {
  TempDir dir;
  // 61 bytes against 39 for the new content: writing over the file in place without shortening it
  // would leave 22 old bytes at the end.
  dir.write_file("answ.dat", "old content that is longer than the new one will be, by far\r\n");
  // Mode 0640. Under the common umask 022 an ordinary new file would get 0644, so finding 0640
  // afterwards shows that the old mode was carried over.
  fs::permissions(dir / "answ.dat",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  save_answers_file(dir.path(), numbered_answers(""));
  EXPECT_EQ(read_file(dir / "answ.dat"),
            "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n");
  EXPECT_EQ(fs::status(dir / "answ.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SaveAnswersFile, WritesToTheOtherCasingWhenOnlyItExists) {
  TempDir dir;
  dir.write_file("ANSW.DAT", twelve_lines());
  save_answers_file(dir.path(), numbered_answers("New "));
  // A second file named answ.dat would from then on hide the old one from every read.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"ANSW.DAT"});
  EXPECT_EQ(read_answers_file(dir.path())[0], "New 1");
}

TEST(SaveAnswersFile, ThroughASymbolicLinkReplacesTheFileItNames) {
  TempDir dir;
  dir.write_file("real/answers.txt", twelve_lines());
  // A relative target is resolved from the directory that holds the link, not from the working
  // directory.
  fs::create_symlink("real/answers.txt", dir / "answ.dat");
  save_answers_file(dir.path(), numbered_answers("Linked "));
  // Renaming new content onto the link's own name would turn the link into a plain file and leave
  // the file it names unchanged.
  EXPECT_TRUE(fs::is_symlink(dir / "answ.dat"));
  EXPECT_EQ(read_answers_file(dir.path())[0], "Linked 1");
  EXPECT_EQ(names_in(dir / "real"), std::vector<std::string>{"answers.txt"});
}

TEST(SaveAnswersFile, ADirectoryInTheWayIsAnAccessErrorAndStaysAsItWas) {
  TempDir dir;
  fs::create_directory(dir / "answ.dat");
  // Gives the directory content, so that a save which removed or replaced it would be noticed.
  dir.write_file("answ.dat/inside", "kept");
  EXPECT_EQ(save_problem(dir.path(), numbered_answers("x")), FileProblem::PathFileAccessError);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"answ.dat"}) << "no file left behind";
  EXPECT_EQ(read_file(dir / "answ.dat/inside"), "kept");
}

// A disk that fills up half way through: the file size limit stops the writing, also for
// root. In a child, so the limit stays there.
TEST(SaveAnswersFile, ADiskFullHalfWayLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string old = twelve_lines("Old ");
  dir.write_file("answ.dat", old);
  const int code = in_child([&] {
    // By default this signal ends the process at the limit. Ignored, it lets the write fail with
    // EFBIG instead, which is reported as DiskFull.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ten bytes end inside the first new line, "A much longer new answer 1" with its line end
    // being 28 bytes long, so the save fails with only part of its content written.
    const rlimit limit{10, 10};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
    return exit_code(save_problem(dir.path(), numbered_answers("A much longer new answer ")));
  });
  ASSERT_NE(code, 99) << "cannot limit the file size";
  EXPECT_EQ(code, exit_code(FileProblem::DiskFull));
  // Holds only if the new content goes somewhere else until it is complete.
  EXPECT_EQ(read_file(dir / "answ.dat"), old);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"answ.dat"}) << "no file left behind";
}

// Keeps a directory immutable (which stops root too) while it lives.
class ImmutableDirectory {
 public:
  // Reads the present flags first, so that the others are kept and the destructor can put the same
  // value back. When a step fails set_ stays false, and the caller has to ask set() before relying
  // on the directory being closed.
  explicit ImmutableDirectory(const fs::path& dir) : fd_(::open(dir.c_str(), O_RDONLY)) {
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) != 0) return;
    int immutable = flags_ | FS_IMMUTABLE_FL;
    set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &immutable) == 0;
  }
  ~ImmutableDirectory() {
    // Undoes the flag only if it was set here, and before the close, since the call needs the
    // descriptor.
    if (set_) ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
    if (fd_ >= 0) ::close(fd_);
  }
  bool set() const { return set_; }

 private:
  int fd_;
  int flags_ = 0;
  bool set_ = false;
};

// A directory no file can be added to: read-only for an ordinary user, immutable for root.
TEST(SaveAnswersFile, ADirectoryThatTakesNoNewFileLeavesTheOldFileAsItWas) {
  TempDir dir;
  const std::string old = twelve_lines("Old ");
  dir.write_file("answ.dat", old);
  // Declared after dir and therefore destroyed before it: on the early return of a skip too, the
  // flag is gone before dir is destroyed.
  std::optional<ImmutableDirectory> immutable;
  if (::geteuid() == 0) {
    immutable.emplace(dir.path());
    if (!immutable->set()) GTEST_SKIP() << "root, and the file system has no immutable flag";
  } else {
    // Read and execute without write: files inside can be found and opened, but no name can be
    // added or renamed.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  }
  // The two ways of closing the directory may give different errors, EACCES for the missing
  // permission and EPERM for the immutable flag; both map to this problem.
  EXPECT_EQ(save_problem(dir.path(), numbered_answers("New ")), FileProblem::PathFileAccessError);
  // Must come before the permissions change, which an immutable directory refuses even to root.
  immutable.reset();
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(read_file(dir / "answ.dat"), old);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"answ.dat"});
}

}  // namespace
}  // namespace vornak
