// Every screen of the program, each a function of the one program state.
#pragma once

#include "flow/program_state.h"

namespace vornak {

void TitleScreen(ProgramState& state);      // flow/title
void MainMenu(ProgramState& state);         // flow/main_menu
void MenuBackdrop(ProgramState& state);     // flow/backdrop
void ClosingSequence(ProgramState& state);  // flow/closing

void LoadClassicAnswers(ProgramState& state);  // ball/answers
void ClassicBall(ProgramState& state);         // ball/ball
void DrawBall(ProgramState& state);            // ball/ball
// Ends with true for "Y" (draw the ball again) and false for "N"; any other reply goes to
// the main menu.
bool AskLoop(ProgramState& state);     // ball/ask_loop
void ShowAnswer(ProgramState& state);  // ball/ask_loop

void ResponsesMenu(ProgramState& state);       // responses/responses_menu
void ChangeAllResponses(ProgramState& state);  // responses/responses_menu
void ChangeOneResponse(ProgramState& state);   // responses/responses_menu
void UseSavedResponses(ProgramState& state);   // responses/answers_file
void SaveResponses(ProgramState& state);       // responses/answers_file

void CustomMenu(ProgramState& state);  // custom/custom_menu
void AskColours(ProgramState& state);  // custom/custom_menu
void AskSizes(ProgramState& state);    // custom/custom_menu

}  // namespace vornak
