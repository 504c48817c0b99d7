// The screens of the answers file: reading it into the answers and showing the ball, and
// saving the answers into it.
#pragma once

#include <string>
#include <string_view>

#include "runtime/console.h"

namespace vornak {

inline constexpr std::string_view kBackToMenu = "Hit any key to return to the menu";
// Said instead of saving when all twelve answers are empty.
inline constexpr std::string_view kNothingToSave = "There are no responses to save";

// From the next row: an empty row, the message, an empty row and kBackToMenu; then waits
// for one key, which is used up.
void show_file_problem(Console& console, std::string_view message);

// The message of an answer a save cannot write: "Response 5 cannot be saved".
std::string unsavable_answer_message(int slot);

}  // namespace vornak
