// A file service whose readers give the host a turn between the pieces of a file, so that
// a long read (a file of gigabytes, a slow disk) keeps the window alive; the host says when
// the user has asked the program to end, and the file then reads as ended there.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "port/host.h"

namespace vornak {

class AttentiveFiles final : public FileService {
 public:
  // `between` runs before every piece but the first; true stops the reading.
  AttentiveFiles(FileService& files, std::function<bool()> between)
      : files_(files), between_(std::move(between)) {}

  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override;
  void replace(std::string_view name, std::string_view content) override {
    files_.replace(name, content);
  }

 private:
  FileService& files_;
  std::function<bool()> between_;
};

}  // namespace vornak
