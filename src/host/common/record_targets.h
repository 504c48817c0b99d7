// The files a session's records are to be written to, checked before anything is written:
// two records writing one file would leave neither whole. Files are compared as the system
// knows them (device and inode), so a link, a hard link or another spelling of the name is
// seen; a record whose file is not there yet gets an empty one for the comparison, taken
// away again once the check is over. Devices, fifos and the like are not compared:
// `/dev/null` may take any number of records.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/common/script_file.h"

namespace vornak {

class RecordTargets {
 public:
  RecordTargets() = default;
  // Takes away the files made for the check.
  ~RecordTargets();
  RecordTargets(const RecordTargets&) = delete;
  RecordTargets& operator=(const RecordTargets&) = delete;

  // A record to be written at `path`, called `what` in a refusal ("the transcript t.txt").
  void add(std::string what, const std::filesystem::path& path);

  // Why the records cannot be written, asked once all are added (a file a record makes may
  // be the one `answers` leads to): "WHAT would write over the answers file NAME" for the
  // first record that would write the file at `answers`, else "A and B name the same file"
  // for the first that would write the file of one before it; nothing when they may be.
  std::optional<std::string> refusal(const std::filesystem::path& answers,
                                     const std::string& answers_name) const;

 private:
  std::optional<std::string> clash() const;
  std::optional<std::string> writer_of(const std::filesystem::path& path) const;

  struct Target {
    std::string what;
    FileIdentity identity;
  };
  std::vector<Target> targets_;
  std::vector<std::filesystem::path> made_;
};

}  // namespace vornak
