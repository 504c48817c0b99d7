// A file a session writes line by line (a recording, a transcript, a log), every write
// checked. The first failure is kept with its cause and nothing is written after it, since
// a record with a gap in it would replay as something else.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vornak {

class CheckedFile {
 public:
  // Creates or empties the file at `path`; a file that cannot be opened is the first failure.
  explicit CheckedFile(const std::filesystem::path& path);

  // Writes `line` and a line end; with `at_once` hands them to the system before returning,
  // so a session cut short is kept up to there. False when this or an earlier write failed.
  bool write_line(std::string_view line, bool at_once);
  // Closes the file; false when that or anything before it failed. Only the first call
  // closes.
  bool close();

  bool failed() const { return !failure_.empty(); }
  // The cause of the first failure, such as "No space left on device"; empty while none.
  const std::string& failure() const { return failure_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  bool fail();

  std::unique_ptr<std::FILE, Closer> file_;
  std::string failure_;
};

}  // namespace vornak
