/*
 * Gives tests scratch directories, plain file reading and a temporary change of the current
 * directory. TempDir and ScopedCurrentDir do their work in the constructor, which throws on
 * failure, and undo it in the destructor, which ignores errors because throwing there would end
 * the program.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace vornak::test {

TempDir::TempDir() {
  // A new folder under a random name no other has (create_directory says whether it was
  // made here), on every system.
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = base / ("vornak-test-" + std::to_string(random() % 1'000'000'000'000));
    std::error_code error;
    // A folder already there gives false without an error, and the loop tries another name. A real
    // error, such as a missing base folder, throws at once.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
    if (error)
      throw std::runtime_error("cannot make " + candidate.string() + ": " + error.message());
  }
  throw std::runtime_error("no free name for a temporary folder");
}

TempDir::~TempDir() {
  if (std::getenv("VORNAK_KEEP_TEMP") != nullptr) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write_file(std::string_view name, std::string_view bytes) const {
  // The name must be relative, since joining an absolute path would replace path_ altogether.
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that does not open leaves the stream failed, and the iterators then yield nothing.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::string text = read_file(path);
  std::size_t start = 0;
  // "a\n\nb" gives "a", "" and "b". A final newline adds no empty line, and an empty file gives no
  // lines.
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

ScopedCurrentDir::ScopedCurrentDir(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  // The old directory is saved before this call. The current directory belongs to the whole
  // process, so other threads see the change too.
  std::filesystem::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace vornak::test
