/*
 * Wraps the reader of an opened file in one that calls a callback before each read after the
 * first, and reports the end from then on once the callback returns true.
 */
#include "host/common/attentive_files.h"

namespace vornak {

namespace {

class AttentiveReader final : public FileReader {
 public:
  AttentiveReader(std::unique_ptr<FileReader> reader, const std::function<bool()>& between)
      : reader_(std::move(reader)), between_(between) {}

  std::size_t read_some(std::span<char> buffer) override {
    if (stopped_) return 0;
    if (started_ && between_ && between_()) {
      stopped_ = true;
      return 0;
    }
    started_ = true;
    return reader_->read_some(buffer);
  }

 private:
  std::unique_ptr<FileReader> reader_;
  // Refers to the callback held by AttentiveFiles, so a reader must not outlive the service that
  // opened it.
  const std::function<bool()>& between_;
  bool started_ = false;
  bool stopped_ = false;
};

}  // namespace

std::unique_ptr<FileReader> AttentiveFiles::open_for_reading(std::string_view name) {
  return std::make_unique<AttentiveReader>(files_.open_for_reading(name), between_);
}

}  // namespace vornak
