/*
 * Finds cmake on PATH and has it install the build tree into a prefix inside the fixture's scratch
 * directory, before each test. A separate helper reads a picture's size from the first 24 bytes of
 * a PNG file, without decoding it.
 */
#include "support/installed_tree.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "support/replay_runner.h"

namespace vornak::test {

namespace fs = std::filesystem;

fs::path build_dir() {
  return fs::path(VORNAK_BINARY).parent_path();
}

std::optional<fs::path> find_on_path(std::string_view program) {
  const char* path = std::getenv("PATH");
  // Used when PATH is unset. Empty entries are skipped: "/a::/b" tries /a and then /b.
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (;;) {
    const auto colon = dirs.find(':');
    const fs::path candidate = fs::path(dirs.substr(0, colon)) / program;
    if (!candidate.parent_path().empty() && fs::is_regular_file(candidate) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

std::optional<std::pair<int, int>> png_size(const fs::path& file) {
  // The signature, then the IHDR chunk: length, type, width and height big-endian.
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  // A file shorter than 24 bytes fails here, before any of it is examined.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
  const auto word = [&](std::size_t at) {
    // Each byte is widened to 32 unsigned bits before the shift; the bytes 0, 0, 1, 0 give 256.
    return static_cast<int>(std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
                            std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]});
  };
  // Width starts at 16, after 8 bytes of signature, 4 of length and 4 of type; height follows it.
  return std::pair{word(16), word(20)};
}

void InstalledTree::SetUp() {
  // A failed ASSERT leaves SetUp at once, so cmake does not run without a configured build tree.
  ASSERT_TRUE(fs::exists(build_dir() / "CMakeCache.txt")) << build_dir();
  const std::optional<fs::path> cmake = find_on_path("cmake");
  ASSERT_TRUE(cmake) << "cmake is not on PATH";
  const ProcessResult result =
      run_process({cmake->string(), "--install", build_dir().string(), "--prefix", prefix_},
                  work_.path(), {"DESTDIR"});
  ASSERT_EQ(result.status, 0) << result.out << result.err;
}

}  // namespace vornak::test
