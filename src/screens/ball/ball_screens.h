// The screens of the ball: the classic answers, the classic ball, the ball drawn and the
// questions asked over it.
#pragma once

#include "program/program_state.h"

namespace vornak {

void LoadClassicAnswers(ProgramState& state);  // screens/ball/classic_answers
void ClassicBall(ProgramState& state);         // screens/ball/ball
void DrawBall(ProgramState& state);            // screens/ball/ball
// Ends with true for "Y" (draw the ball again) and false for "N"; any other reply goes to
// the main menu.
bool AskLoop(ProgramState& state);     // screens/ball/ask_loop
void ShowAnswer(ProgramState& state);  // screens/ball/ask_loop

}  // namespace vornak
