// The files a session writes: every failure caught with its cause, and nothing written
// after the first one.
#include "host/common/checked_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vornak {
namespace {

using test::TempDir;

TEST(CheckedFile, LinesReachTheFileAndAnEarlierContentGoes) {
  const TempDir dir;
  const auto path = dir.write_file("out.txt", "old content that is longer\n");
  CheckedFile file(path);
  EXPECT_TRUE(file.write_line("one", true));
  EXPECT_EQ(test::read_file(path), "one\n") << "a line written at once is on disk at once";
  EXPECT_TRUE(file.write_line("two", false));
  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.failed());
  EXPECT_EQ(test::read_file(path), "one\ntwo\n");
}

TEST(CheckedFile, AFileThatCannotBeWrittenFailsWithItsCause) {
  const TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::filesystem::path path;
    bool at_once;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"/dev/full", true, "No space left on device"},
      // Held in the buffer, the failure shows when the file is closed.
      {"/dev/full", false, "No space left on device"},
      {dir / "folder", true, "Is a directory"},
      {dir / "missing/out.txt", true, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string() + (c.at_once ? " at once" : " buffered"));
    CheckedFile file(c.path);
    const bool first = file.write_line("a line", c.at_once);
    if (c.at_once) {
      EXPECT_FALSE(first);
      EXPECT_FALSE(file.write_line("another", true));  // nothing is tried after a failure
    }
    EXPECT_FALSE(file.close());
    EXPECT_TRUE(file.failed());
    EXPECT_EQ(file.failure(), c.cause);
    EXPECT_FALSE(file.close()) << "closing again still tells of it";
  }
}

}  // namespace
}  // namespace vornak
