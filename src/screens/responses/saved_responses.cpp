#include "screens/responses/saved_responses.h"

#include "program/ball_style.h"
#include "runtime/timing.h"
#include "screens/ball/ball.h"
#include "screens/ball/ball_screens.h"
#include "screens/responses/answers_file.h"
#include "screens/responses/file_problem.h"
#include "screens/responses/responses_screens.h"

namespace vornak {

namespace {

// An empty row and kBackToMenu below what was printed; one key, used up; a line end.
void wait_to_return_to_menu(Console& console) {
  Display& display = console.display;
  display.print_text("", true);
  display.print_text(kBackToMenu, false);
  wait_any_key(console);
  display.line_end();
}

bool all_empty(const Answers& answers) {
  for (int k = 1; k <= Answers::kSlots; ++k) {
    if (!answers.slot(k).empty()) return false;
  }
  return true;
}

}  // namespace

void show_file_problem(Console& console, std::string_view message) {
  console.display.line_end();
  console.display.print_text(message, true);
  wait_to_return_to_menu(console);
}

std::string unsavable_answer_message(int slot) {
  return "Response " + std::to_string(slot) + " cannot be saved";
}

void UseSavedResponses(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::UseSavedResponses);
  // All twelve answers or none: a file that fails leaves the table as it was.
  // A read the user cut short by ending the program (the host stops a long one) is no
  // problem of the file: the program ends, nothing shown and no answer changed.
  try {
    const auto answers = read_answers_file(state.console.host.files());
    state.console.end_if_requested();
    for (int k = 1; k <= Answers::kSlots; ++k) {
      state.answers.set_slot(k, answers[static_cast<std::size_t>(k - 1)]);
    }
  } catch (const AnswersFileError& error) {
    state.console.end_if_requested();
    show_file_problem(state.console, file_problem_message(error.problem));
    return;
  }
  // A style never set would draw black on black: show the classic ball instead.
  if (state.ball_style == BallStyle{}) state.ball_style = kClassicBallStyle;
  // A style set in the custom menu shows as that ball here too; the classic style draws
  // the classic ball either way.
  DrawBall(state, BallOutlines::StyleColours);
}

void SaveResponses(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::SaveResponses);
  Console& console = state.console;
  Display& display = console.display;
  display.clear_screen();
  // Twelve empty answers are the table before any was given: saving them would only blank
  // the file the user keeps.
  if (all_empty(state.answers)) {
    show_file_problem(console, kNothingToSave);
    return;
  }
  try {
    save_answers_file(console.host.files(), state.answers);
  } catch (const UnsavableAnswer& unsavable) {
    show_file_problem(console, unsavable_answer_message(unsavable.slot));
    return;
  } catch (const AnswersFileError& error) {
    show_file_problem(console, file_problem_message(error.problem));
    return;
  }
  display.print_text("Answers saved for later use", true);
  display.print_text("Go to change response menu again to use the answers", true);
  wait_to_return_to_menu(console);
}

}  // namespace vornak
