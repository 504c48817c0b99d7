// A scratch install of the build tree the tests belong to (`cmake --install` into a prefix),
// and the tools the install tests run on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace vornak::test {

// The reverse-DNS name of the desktop entry, the icons and the metainfo.
inline const std::string kAppId = "org.vornak.Vornak";

// The build tree that built the programs.
std::filesystem::path build_dir();

// The program found on PATH, as a shell would run it.
std::optional<std::filesystem::path> find_on_path(std::string_view program);

// The width and height a PNG file's header gives; nullopt when it is no PNG.
std::optional<std::pair<int, int>> png_size(const std::filesystem::path& file);

// Installs the build tree into a fresh prefix before each test.
class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override;

  std::filesystem::path installed(std::string_view name) const { return prefix_ / name; }

  const TempDir work_;
  const std::filesystem::path prefix_ = work_ / "prefix";
};

}  // namespace vornak::test
