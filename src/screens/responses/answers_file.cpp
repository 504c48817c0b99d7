#include "screens/responses/answers_file.h"

#include <new>

#include "screens/responses/answer_encoding.h"
#include "screens/responses/answer_reader.h"
#include "screens/responses/file_problem.h"

namespace vornak {

std::array<std::string, Answers::kSlots> read_answers_file(FileService& files) {
  try {
    const std::unique_ptr<FileReader> reader = files.open_for_reading(kAnswersFileName);
    return read_twelve_answers(*reader);
  } catch (const FileError& error) {
    throw AnswersFileError{problem_from_fault(error.fault)};
  } catch (const std::bad_alloc&) {
    // Answers have no length limit; one too long for the memory left is refused like any
    // other file the program cannot use.
    throw AnswersFileError{FileProblem::OutOfMemory};
  }
}

std::string answers_file_content(const Answers& answers) {
  std::string content;
  for (int k = 1; k <= Answers::kSlots; ++k) {
    if (!append_answer(content, answers.slot(k))) throw UnsavableAnswer{k};
  }
  return content;
}

void save_answers_file(FileService& files, const Answers& answers) {
  const std::string content = answers_file_content(answers);
  try {
    files.replace(kAnswersFileName, content);
  } catch (const FileError& error) {
    throw AnswersFileError{problem_from_fault(error.fault)};
  }
}

}  // namespace vornak
