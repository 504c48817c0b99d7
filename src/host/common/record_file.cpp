/*
 * Passes lines to a CheckedFile and looks for a failure after opening, after a failed write and at
 * closing; told_ lets only the first one reach stderr.
 */
#include "host/common/record_file.h"

#include <cstdio>
#include <utility>

namespace vornak {

RecordFile::RecordFile(const std::filesystem::path& path, std::string program, std::string what)
    : file_(path), program_(std::move(program)), what_(std::move(what)) {
  tell_failure();
}

void RecordFile::write_line(std::string_view line, bool at_once) {
  if (!file_.write_line(line, at_once)) tell_failure();
}

bool RecordFile::close() {
  const bool whole = file_.close();
  // A failure that shows only at closing is told here.
  tell_failure();
  return whole;
}

void RecordFile::tell_failure() {
  if (told_ || !file_.failed()) return;
  told_ = true;
  std::fprintf(stderr, "%s: cannot write %s: %s\n", program_.c_str(), what_.c_str(),
               file_.failure().c_str());
  std::fflush(stderr);
}

}  // namespace vornak
