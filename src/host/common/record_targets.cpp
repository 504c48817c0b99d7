#include "host/common/record_targets.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>

namespace vornak {

RecordTargets::~RecordTargets() {
  for (const auto& path : made_) {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
}

void RecordTargets::add(std::string what, const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    // Opened for appending: should the file come between the look and the open, it stays.
    if (!std::ofstream(path, std::ios::binary | std::ios::app).good()) return;
    // Through a link to nothing the file made is the link's target, not the link.
    const std::filesystem::path made = std::filesystem::canonical(path, error);
    if (!error) made_.push_back(made);
  }
  if (const auto identity = regular_file_identity(path)) {
    targets_.push_back({std::move(what), *identity});
  }
}

std::optional<std::string> RecordTargets::refusal(const std::filesystem::path& answers,
                                                  const std::string& answers_name) const {
  if (const auto writer = writer_of(answers)) {
    return *writer + " would write over the answers file " + answers_name;
  }
  return clash();
}

std::optional<std::string> RecordTargets::clash() const {
  // A folder of shots from an earlier session may hold thousands: each is looked up once.
  std::map<std::pair<std::uint64_t, std::uint64_t>, const std::string*> seen;
  for (const Target& target : targets_) {
    const auto [at, added] =
        seen.try_emplace({target.identity.device, target.identity.inode}, &target.what);
    if (!added) return *at->second + " and " + target.what + " name the same file";
  }
  return std::nullopt;
}

std::optional<std::string> RecordTargets::writer_of(const std::filesystem::path& path) const {
  const auto identity = regular_file_identity(path);
  if (!identity) return std::nullopt;
  for (const Target& target : targets_) {
    if (target.identity == *identity) return target.what;
  }
  return std::nullopt;
}

}  // namespace vornak
