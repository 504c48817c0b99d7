// A record of a session (a recording, a trace, a transcript, a sound log) written line by
// line through a CheckedFile. Its first failure, the file not opening included, is said
// once on stderr when it happens, "PROGRAM: cannot write WHAT: CAUSE"; the session goes on
// and its status tells of it at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host/common/checked_file.h"

namespace vornak {

class RecordFile {
 public:
  // Creates or empties the file; `program` and `what` ("the transcript t.txt") name it in
  // the line that tells of a failure.
  RecordFile(const std::filesystem::path& path, std::string program, std::string what);
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Writes `line` and a line end; with `at_once` hands them to the system at once.
  void write_line(std::string_view line, bool at_once);
  // Closes the file; true when all of it was written. Only the first call closes.
  bool close();
  bool failed() const { return file_.failed(); }

 private:
  void tell_failure();

  CheckedFile file_;
  std::string program_;
  std::string what_;
  bool told_ = false;
};

}  // namespace vornak
