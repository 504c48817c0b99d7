// The answers file's reader, fed the fuzzer's bytes as the file's content. The answers are
// compared with a plain model of the file format, read through sources that hand the bytes
// out in pieces of every size; reading must stop once the twelfth answer is complete.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "host/posix/posix_files.h"
#include "scratch_directory.h"
#include "screens/responses/answer_reader.h"
#include "screens/responses/answers_file.h"
#include "screens/responses/file_problem.h"

namespace {

using vornak::AnswerReader;
using vornak::AnswersFileError;
using vornak::FileProblem;
using vornak::FileReader;

// The file as the format describes it, read straight from the bytes.
struct Model {
  std::vector<std::string> answers;  // at most twelve
  // How many bytes of the file the twelfth answer needs: up to the end of what it consumes,
  // and the one byte looked at behind it (with any NULs before that byte). The whole file
  // when there are fewer than twelve.
  std::size_t needed = 0;
};

// An item taken from the file goes through the text item rule: separators in front dropped,
// a quoted item is the text inside the quotes, an unquoted one loses its trailing blanks.
std::string text_item_of(std::string_view taken) {
  std::size_t at = 0;
  while (at < taken.size() && (taken[at] == ' ' || taken[at] == '\t' || taken[at] == '\n')) ++at;
  if (at < taken.size() && taken[at] == '"') {
    const std::size_t close = taken.find('"', at + 1);
    return std::string(taken.substr(
        at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1));
  }
  std::string_view item = taken.substr(at, taken.find(',', at) - at);
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  return std::string(item);
}

Model model_of(std::string_view file) {
  // The data: everything before the first Ctrl+Z, NULs left out; `raw` maps back to the file.
  std::string data;
  std::vector<std::size_t> raw;
  for (std::size_t i = 0; i < file.size() && file[i] != 26; ++i) {
    if (file[i] == '\0') continue;
    data.push_back(file[i]);
    raw.push_back(i);
  }
  const std::size_t n = data.size();
  Model model;
  std::size_t p = 0;
  while (model.answers.size() < 12) {
    while (p < n && data[p] == ' ') ++p;
    if (p == n) break;
    std::string taken;
    bool looked_ahead = false;  // whether the answer's end looked at the byte after it
    if (data[p] == '"') {
      taken.push_back('"');
      ++p;
      while (p < n && data[p] != '"') taken.push_back(data[p++]);
      if (p < n) ++p;
      while (p < n && data[p] == ' ') ++p;
      looked_ahead = true;
      if (p < n && data[p] == ',') {
        ++p;
        looked_ahead = false;
      } else if (p < n && data[p] == '\r') {
        ++p;
        if (p < n && data[p] == '\n') {
          ++p;
          looked_ahead = false;
        }
      }
    } else {
      bool after_line_feed = false;
      looked_ahead = true;  // unless a comma or a line end ends the answer first
      while (p < n) {
        const char c = data[p++];
        if (c == ',') {
          looked_ahead = false;
          break;
        }
        if (c == '\r' && after_line_feed) {
          after_line_feed = false;
          continue;
        }
        if (c == '\r') {
          if (p < n && data[p] == '\n') {
            ++p;
            looked_ahead = false;
          }
          break;
        }
        after_line_feed = c == '\n';
        if (c != '\n') taken.push_back(c);
      }
    }
    model.answers.push_back(text_item_of(taken));
    // Bytes consumed up to here, then (when the end needed it) one more real byte: the
    // next data byte or the end marker, with the NULs before it.
    std::size_t end = p == 0 ? 0 : raw[p - 1] + 1;
    if (looked_ahead && p < n) end = raw[p] + 1;
    if (looked_ahead && p == n) {
      // The reader goes on to the end of the file, or sees the Ctrl+Z and stops there.
      const std::size_t marker = file.find('\x1a');
      end = marker == std::string_view::npos ? file.size() : marker + 1;
    }
    model.needed = end;
  }
  if (model.answers.size() < 12) model.needed = file.size();
  return model;
}

enum class Pieces { Whole, OneByte, Random };

// Hands the file out as much as the buffer holds, a byte at a time, or in pieces of random
// sizes. Counts what it handed out.
class PieceSource final : public FileReader {
 public:
  PieceSource(std::string_view file, Pieces pieces, std::uint32_t seed = 1)
      : file_(file), pieces_(pieces), state_(seed | 1) {}

  std::size_t read_some(std::span<char> buffer) override {
    FUZZ_CHECK(!buffer.empty());
    FUZZ_CHECK(!finished_);  // asked again after it said the file had ended
    std::size_t size = std::min(buffer.size(), file_.size() - given_);
    if (pieces_ == Pieces::OneByte) size = std::min<std::size_t>(size, 1);
    if (pieces_ == Pieces::Random) size = std::min<std::size_t>(size, next_piece());
    std::copy_n(file_.data() + given_, size, buffer.data());
    given_ += size;
    if (size == 0) finished_ = true;
    return size;
  }
  std::size_t given() const { return given_; }

 private:
  // Pieces of 1 to 16 bytes, and now and then a large one.
  std::size_t next_piece() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0x70) == 0x70 ? 4096 : 1 + (state_ & 15);
  }

  std::string_view file_;
  Pieces pieces_;
  std::uint32_t state_;
  std::size_t given_ = 0;
  bool finished_ = false;
};

std::uint32_t hash_of(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

void check_reader(std::string_view file, const Model& model, std::size_t buffer_size, Pieces pieces,
                  std::uint32_t seed = 1) {
  PieceSource source(file, pieces, seed);
  AnswerReader reader(source, buffer_size);
  for (const std::string& expected : model.answers) {
    const std::optional<std::string> answer = reader.next_answer();
    FUZZ_CHECK(answer.has_value());
    FUZZ_CHECK(*answer == expected);
  }
  if (model.answers.size() < 12) FUZZ_CHECK(!reader.next_answer().has_value());
}

template <typename Read>
void check_twelve(const Model& model, Read read) {
  try {
    const auto answers = read();
    FUZZ_CHECK(model.answers.size() == 12);
    FUZZ_CHECK(std::equal(answers.begin(), answers.end(), model.answers.begin()));
  } catch (const AnswersFileError& error) {
    FUZZ_CHECK(model.answers.size() < 12);
    FUZZ_CHECK(error.problem == FileProblem::InputPastEndOfFile);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(bytes), size);
  const Model model = model_of(file);
  const std::uint32_t seed = hash_of(file);

  // The answers do not depend on how the bytes arrive.
  check_reader(file, model, 4096, Pieces::Whole);
  check_reader(file, model, 1, Pieces::Whole);
  check_reader(file, model, 1 + seed % 64, Pieces::Random, seed);

  // Twelve answers or "Input past end of file"; and, a byte a read so that every byte handed
  // out was asked for, not a byte read beyond the twelfth answer.
  PieceSource whole(file, Pieces::Whole);
  check_twelve(model, [&] { return vornak::read_twelve_answers(whole); });
  PieceSource one_at_a_time(file, Pieces::OneByte);
  check_twelve(model, [&] { return vornak::read_twelve_answers(one_at_a_time); });
  if (model.answers.size() == 12) FUZZ_CHECK(one_at_a_time.given() <= model.needed);

  // Now and then the same bytes as a file on disk.
  if (seed % 8 == 0) {
    static const ScratchDirectory scratch("answer_fuzz");
    const std::filesystem::path& directory = scratch.path();
    {
      std::ofstream out(directory / "answ.dat", std::ios::binary | std::ios::trunc);
      out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    vornak::PosixFiles files(directory);
    check_twelve(model, [&] { return vornak::read_answers_file(files); });
  }
  return 0;
}
