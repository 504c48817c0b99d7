#include "host/common/checked_file.h"

#include <cerrno>
#include <cstring>

#include "host/system/output_file.h"

namespace vornak {

CheckedFile::CheckedFile(const std::filesystem::path& path) : file_(open_output_file(path)) {
  if (!file_) fail();
}

bool CheckedFile::fail() {
  // A failure without errno (a short write whose cause was lost) still needs words.
  if (failure_.empty()) failure_ = errno != 0 ? std::strerror(errno) : "write error";
  file_.reset();
  return false;
}

bool CheckedFile::write_line(std::string_view line, bool at_once) {
  if (!file_) return false;
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
      std::fputc('\n', file_.get()) == EOF || (at_once && std::fflush(file_.get()) != 0)) {
    return fail();
  }
  return true;
}

bool CheckedFile::close() {
  if (!file_) return !failed();
  errno = 0;
  const bool flushed = std::fflush(file_.get()) == 0;
  if (!flushed) return fail();
  // fclose reports what the system could not write at the end (a disk full on close).
  const int closed = std::fclose(file_.release());
  if (closed != 0) return fail();
  return true;
}

}  // namespace vornak
