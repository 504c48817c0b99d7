// Replays a fuzz target's seed corpus (fuzz/corpus/<name>/) as a plain test, so every build
// runs the targets' checks on the seeds and on the inputs kept from earlier findings. The
// including test file pulls in the target's source first.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size);

namespace vornak::test {

inline std::vector<std::filesystem::path> fuzz_corpus(const std::string& name) {
  const std::filesystem::path directory =
      std::filesystem::path(VORNAK_FIXTURES).parent_path().parent_path() / "fuzz" / "corpus" / name;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Runs every input of the corpus through the target; a broken check aborts the test.
inline void replay_fuzz_corpus(const std::string& name) {
  const std::vector<std::filesystem::path> files = fuzz_corpus(name);
  ASSERT_FALSE(files.empty()) << "no seeds for " << name;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        0);
  }
}

}  // namespace vornak::test
