// Saving the answers and reading them back. The fuzzer's bytes are taken twice: as twelve
// answers put straight into the table, and as an answers file whose twelve answers are then
// saved. Whatever is saved must read back as the same twelve answers; an answer the save
// refuses must be the first that neither way of writing gives back; answers that need no
// quotes are written as they are; and every answer a file gives can be saved.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "host/posix/posix_files.h"
#include "program/answers.h"
#include "scratch_directory.h"
#include "screens/responses/answer_encoding.h"
#include "screens/responses/answer_reader.h"
#include "screens/responses/answers_file.h"
#include "screens/responses/file_problem.h"

namespace {

using vornak::AnswerForm;
using vornak::Answers;
using Twelve = std::array<std::string, Answers::kSlots>;

// Hands out the bytes in pieces of 1 to 7 bytes, so that every rule meets a buffer edge.
class Pieces final : public vornak::FileReader {
 public:
  explicit Pieces(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read_some(std::span<char> buffer) override {
    const std::size_t n = std::min({buffer.size(), bytes_.size() - given_, 1 + given_ % 7});
    std::copy_n(bytes_.data() + given_, n, buffer.data());
    given_ += n;
    return n;
  }

 private:
  std::string_view bytes_;
  std::size_t given_ = 0;
};

std::optional<Twelve> read_twelve(std::string_view file) {
  Pieces source(file);
  try {
    return vornak::read_twelve_answers(source);
  } catch (const vornak::AnswersFileError& error) {
    FUZZ_CHECK(error.problem == vornak::FileProblem::InputPastEndOfFile);
    return std::nullopt;
  }
}

// Whether `bytes`, followed by eleven plain answers, read back as `answer` and those eleven.
bool reads_back_as(const std::string& bytes, const std::string& answer) {
  std::string file = bytes;
  for (int k = 2; k <= 12; ++k) file += "n" + std::to_string(k) + "\r\n";
  const std::optional<Twelve> back = read_twelve(file);
  if (!back || (*back)[0] != answer) return false;
  for (int k = 2; k <= 12; ++k) {
    if ((*back)[static_cast<std::size_t>(k - 1)] != "n" + std::to_string(k)) return false;
  }
  return true;
}

// Twelve answers from the bytes: each a length byte and that many bytes (a length byte of
// 240 or more asks for 256 to 4,096), cut short where the bytes end.
Twelve twelve_answers(std::string_view bytes) {
  Twelve answers;
  std::size_t at = 0;
  for (std::string& answer : answers) {
    if (at == bytes.size()) break;
    const auto length_byte = static_cast<unsigned char>(bytes[at++]);
    const std::size_t length = length_byte < 240 ? length_byte : (length_byte - 239u) * 256u;
    answer = bytes.substr(at, std::min(length, bytes.size() - at));
    at += answer.size();
  }
  return answers;
}

Answers table_of(const Twelve& texts) {
  Answers answers;
  for (int k = 1; k <= Answers::kSlots; ++k)
    answers.set_slot(k, texts[static_cast<std::size_t>(k - 1)]);
  return answers;
}

// The file a save writes for `texts`; nothing when it refuses, having checked the refusal.
std::optional<std::string> saved_content(const Twelve& texts) {
  try {
    return vornak::answers_file_content(table_of(texts));
  } catch (const vornak::UnsavableAnswer& unsavable) {
    FUZZ_CHECK(unsavable.slot >= 1 && unsavable.slot <= Answers::kSlots);
    for (int k = 1; k < unsavable.slot; ++k) {
      FUZZ_CHECK(vornak::answer_form(texts[static_cast<std::size_t>(k - 1)]) != AnswerForm::None);
    }
    return std::nullopt;
  }
}

void check_forms(const Twelve& texts) {
  for (const std::string& text : texts) {
    std::string written;
    const bool appended = vornak::append_answer(written, text);
    switch (vornak::answer_form(text)) {
      case AnswerForm::Plain:
        FUZZ_CHECK(appended && written == text + "\r\n");
        FUZZ_CHECK(reads_back_as(written, text));
        break;
      case AnswerForm::Quoted:
        FUZZ_CHECK(appended && written == "\"" + text + "\"\r\n");
        FUZZ_CHECK(reads_back_as(written, text));
        // Quoted only where the plain form would not do.
        FUZZ_CHECK(!reads_back_as(text + "\r\n", text));
        break;
      case AnswerForm::None:
        FUZZ_CHECK(!appended && written.empty());
        FUZZ_CHECK(!reads_back_as(text + "\r\n", text));
        FUZZ_CHECK(!reads_back_as("\"" + text + "\"\r\n", text));
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Straight into the table.
  const Twelve texts = twelve_answers(bytes);
  check_forms(texts);
  const std::optional<std::string> content = saved_content(texts);
  if (content) FUZZ_CHECK(read_twelve(*content) == texts);

  // Read from a file, then saved: every answer a file gives has a form.
  if (const std::optional<Twelve> from_file = read_twelve(bytes)) {
    const std::optional<std::string> again = saved_content(*from_file);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(read_twelve(*again) == from_file);
  }

  // Now and then the whole way, through the files on disk.
  if (content && size % 16 == 0) {
    static const ScratchDirectory scratch("save_fuzz");
    vornak::PosixFiles files(scratch.path());
    vornak::save_answers_file(files, table_of(texts));
    FUZZ_CHECK(vornak::read_answers_file(files) == texts);
  }
  return 0;
}
