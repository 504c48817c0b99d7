// Answers of the tests' own, and the key scripts that lead the whole program to the
// responses menu with them in the table.
#pragma once

#include <string>
#include <string_view>

namespace vornak::test {

// "Mine 1" ... "Mine 12": answers no file and no built-in table holds.
inline std::string own_answer(int k) {
  return "Mine " + std::to_string(k);
}

// From the main menu into the responses menu with the twelve own answers in the table:
// "A", "B", the twelve texts, then slot 0 (and its dropped text) back to the responses
// menu.
inline std::string script_to_responses_with_own_answers() {
  std::string script = "A\nB\n";
  for (int k = 1; k <= 12; ++k) script += own_answer(k) + "\n";
  return script + "0\n\n";
}

// From the responses menu: "C" lists the answers, slot 0 goes back; then "D" and an empty
// reply at the main menu end the program.
inline constexpr std::string_view kListAnswersThenEnd = "C\n0\n\nD\n\n";

}  // namespace vornak::test
