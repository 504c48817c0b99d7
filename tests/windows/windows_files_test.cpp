// The Windows file service (host/windows/windows_files.cpp), run under wine: what it reads,
// how it replaces, and what it refuses, with the program's own kinds of fault.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>
#include <string>

#include "host/system/folder_files.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;

// Gathers a whole file through the reader. A piece of length zero ends the loop, and just the n
// bytes of each piece are appended, so a short last piece brings in nothing left over from the one
// before.
std::string read_all(FileService& files, std::string_view name) {
  const auto reader = files.open_for_reading(name);
  std::string text;
  std::array<char, 7> buffer{};  // small, so that a read takes several pieces
  while (const std::size_t n = reader->read_some(buffer)) text.append(buffer.data(), n);
  return text;
}

// Runs the action and hands back the fault it was refused with. An exception of another type
// passes through and fails the test by itself.
FileFault fault_of(const auto& action) {
  try {
    action();
  } catch (const FileError& error) {
    return error.fault;
  }
  ADD_FAILURE() << "no FileError";
  // No test here expects this fault, so the caller's comparison fails as well.
  return FileFault::OutOfMemory;
}

// Directory order is unspecified, hence the sort; names starting with a dot are listed too, which
// lets the tests see leftover temporary files.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WindowsFiles, ReadsTheBytesAsTheyAreAndAMissingFileIsNotFound) {
  test::TempDir dir;
  // Text mode would alter these bytes: it turns \r\n into \n and takes 0x1A for the end of the
  // file. The 21 bytes also make three full buffers in read_all, so the end falls on a buffer's
  // edge.
  const std::string bytes = "line one\r\nline two\n\x1a\xff";
  dir.write_file("answ.dat", bytes);
  FolderFiles files(dir.path());
  EXPECT_EQ(read_all(files, "answ.dat"), bytes);
  // Windows' file systems ignore letter case.
  EXPECT_EQ(read_all(files, "ANSW.DAT"), bytes);
  EXPECT_EQ(fault_of([&] { files.open_for_reading("other.dat"); }), FileFault::NotFound);
  EXPECT_EQ(fault_of([&] { FolderFiles(dir / "no folder").open_for_reading("answ.dat"); }),
            FileFault::NotFound);
}

TEST(WindowsFiles, ADirectoryADeviceAndAPipeAreNoFilesToRead) {
  test::TempDir dir;
  fs::create_directory(dir / "answ.dat");
  FolderFiles files(dir.path());
  EXPECT_EQ(fault_of([&] { files.open_for_reading("answ.dat"); }), FileFault::Access);

  // NUL is a device in every folder.
  EXPECT_EQ(fault_of([&] { files.open_for_reading("NUL"); }), FileFault::Access);

  // Outbound means that the server writes and a client may open the pipe for reading, so the
  // direction is no obstacle to the open.
  const HANDLE pipe = CreateNamedPipeW(L"\\\\.\\pipe\\vornak-files-test", PIPE_ACCESS_OUTBOUND,
                                       PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  // The pipe namespace stands in for the folder, so the file name is that of the pipe above, which
  // exists while its handle is open.
  FolderFiles pipes(L"\\\\.\\pipe");
  EXPECT_EQ(fault_of([&] { pipes.open_for_reading("vornak-files-test"); }), FileFault::Access);
  CloseHandle(pipe);
}

TEST(WindowsFiles, ReplaceWritesEveryByteAndLeavesNoOtherFile) {
  test::TempDir dir;
  FolderFiles files(dir.path());
  const std::string first = "first\n";
  files.replace("answ.dat", first);
  EXPECT_EQ(test::read_file(dir / "answ.dat"), first);

  std::string second;  // every byte value, line ends untranslated, larger than a buffer
  // 7 shares no factor with 256, so each run of 256 bytes holds every value once; i = 38 gives 266
  // % 256 = 10, a line feed.
  for (int i = 0; i < 200'000; ++i) second += static_cast<char>(i * 7 % 256);
  files.replace("answ.dat", second);
  EXPECT_EQ(test::read_file(dir / "answ.dat"), second);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"answ.dat"});

  // Saving nothing must still empty the file, not leave the former content.
  files.replace("answ.dat", "");
  EXPECT_EQ(test::read_file(dir / "answ.dat"), "");
}

TEST(WindowsFiles, AReadOnlyFileIsRefusedAndKept) {
  test::TempDir dir;
  const fs::path path = dir.write_file("answ.dat", "kept\n");
  ASSERT_NE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY), 0);
  FolderFiles files(dir.path());
  EXPECT_EQ(fault_of([&] { files.replace("answ.dat", "new\n"); }), FileFault::ReadOnly);
  EXPECT_EQ(test::read_file(path), "kept\n");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"answ.dat"});
  // Windows won't delete a read-only file, so the attribute goes before the folder is cleaned up.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsFiles, ReplaceRefusesADirectoryADeviceAndAMissingFolder) {
  test::TempDir dir;
  fs::create_directory(dir / "answ.dat");
  FolderFiles files(dir.path());
  EXPECT_EQ(fault_of([&] { files.replace("answ.dat", "x"); }), FileFault::Access);
  EXPECT_TRUE(fs::is_directory(dir / "answ.dat"));
  EXPECT_EQ(fault_of([&] { files.replace("NUL", "x"); }), FileFault::Access);
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"answ.dat"});
  // A missing folder is Access when saving, but NotFound when reading.
  EXPECT_EQ(fault_of([&] { FolderFiles(dir / "no folder").replace("answ.dat", "x"); }),
            FileFault::Access);
}

// The pid of a program that has ended: one started and waited for.
DWORD ended_pid() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it gets a modifiable string, not a literal.
  std::wstring line = L"cmd.exe /C exit";
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                     nullptr, &startup, &process) == 0) {
    return 0;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  const DWORD pid = process.dwProcessId;
  // While a handle is open, Windows keeps the ended process's object and its pid can still be
  // opened.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return pid;
}

TEST(WindowsFiles, ASaveRemovesTheTemporaryFilesOfProgramsThatAreGone) {
  test::TempDir dir;
  const DWORD gone = ended_pid();
  ASSERT_NE(gone, 0u);
  // With pid 1234 this is ".answ.dat.1234-0.tmp". It alone should go: the next has a running pid,
  // the third no pid, and the last belongs to another target.
  const std::string stale = ".answ.dat." + std::to_string(gone) + "-0.tmp";
  const std::string live = ".answ.dat." + std::to_string(GetCurrentProcessId()) + "-7.tmp";
  dir.write_file(stale, "half a save");
  dir.write_file(live, "a save going on");
  dir.write_file(".answ.dat.notes.tmp", "not ours");
  dir.write_file(".other.dat." + std::to_string(gone) + "-0.tmp", "another file's");
  FolderFiles(dir.path()).replace("answ.dat", "saved\n");
  // In sorted order: a digit comes before the "n" of "notes", and a dot before letters.
  const std::vector<std::string> expected = {
      ".answ.dat." + std::to_string(GetCurrentProcessId()) + "-7.tmp", ".answ.dat.notes.tmp",
      ".other.dat." + std::to_string(gone) + "-0.tmp", "answ.dat"};
  EXPECT_EQ(entries(dir.path()), expected);
}

TEST(WindowsFiles, ASymbolicLinkIsReplacedThroughToTheFileItNames) {
  test::TempDir dir;
  fs::create_directory(dir / "real");
  const fs::path target = dir.write_file("real/answ.dat", "old\n");
  const fs::path link = dir / "answ.dat";
  // 2: SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE (developer mode; wine needs none).
  // Wine 8's CreateSymbolicLinkW says yes and makes nothing.
  if (CreateSymbolicLinkW(link.c_str(), target.c_str(), 2) == 0 ||
      (GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
      GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // A link that was never made reads as INVALID_FILE_ATTRIBUTES, which has every bit set, so the
    // reparse bit alone would not show it missing.
    GTEST_SKIP() << "no symbolic links here";
  }
  FolderFiles(dir.path()).replace("answ.dat", "new\n");
  EXPECT_EQ(test::read_file(target), "new\n");
  // Renaming a new file over the link would leave a plain file here and the target unchanged.
  EXPECT_TRUE(fs::is_symlink(dir / "answ.dat"));
  EXPECT_EQ(entries(dir / "real"), std::vector<std::string>{"answ.dat"});
}

}  // namespace
}  // namespace vornak
