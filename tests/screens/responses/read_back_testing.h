// Reading one written answer back among eleven plain ones, to see what a form gives back.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "screens/responses/answer_reader.h"
#include "screens/responses/file_problem.h"
#include "support/string_source.h"

namespace vornak::read_back_testing {

// The twelve answers of a file made of `first`, then eleven plain lines "Next 2" to
// "Next 12"; nothing when it holds fewer than twelve.
inline std::optional<std::array<std::string, 12>> read_back(const std::string& first) {
  std::string file = first;
  for (int k = 2; k <= 12; ++k) file += "Next " + std::to_string(k) + "\r\n";
  test::StringSource source(file);
  try {
    return read_twelve_answers(source);
  } catch (const AnswersFileError&) {
    return std::nullopt;
  }
}

// Whether `bytes` read back as `answer` followed by the eleven others, none of them shifted.
inline bool reads_back_as(const std::string& bytes, const std::string& answer) {
  const auto back = read_back(bytes);
  if (!back || (*back)[0] != answer) return false;
  for (int k = 2; k <= 12; ++k) {
    if ((*back)[static_cast<std::size_t>(k - 1)] != "Next " + std::to_string(k)) return false;
  }
  return true;
}

// Whether either way of writing an answer, as it is or between double quotes, gives it back.
inline bool some_form_reads_back(const std::string& answer) {
  return reads_back_as(answer + "\r\n", answer) || reads_back_as("\"" + answer + "\"\r\n", answer);
}

}  // namespace vornak::read_back_testing
