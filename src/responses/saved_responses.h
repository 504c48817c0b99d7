// The screens of the answers file: reading it into the answers and showing the ball, and
// saving the answers into it.
#pragma once

#include "presentation/console.h"
#include "responses/file_problem.h"

namespace vornak {

inline constexpr std::string_view kBackToMenu = "Hit any key to return to the menu";

// From the next row: an empty row, the problem's message, an empty row and kBackToMenu;
// then waits for one key, which is used up.
void show_file_problem(Console& console, FileProblem problem);

}  // namespace vornak
