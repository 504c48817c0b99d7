// The screens that change the answers: by hand, from the answers file, and into it. The
// program calls the twelve answers "responses" on these screens; the code says answers.
#pragma once

#include "program/program_state.h"

namespace vornak {

void ResponsesMenu(ProgramState& state);       // screens/responses/responses_menu
void ChangeAllResponses(ProgramState& state);  // screens/responses/responses_menu
void ChangeOneResponse(ProgramState& state);   // screens/responses/responses_menu
void UseSavedResponses(ProgramState& state);   // screens/responses/saved_responses
void SaveResponses(ProgramState& state);       // screens/responses/saved_responses

}  // namespace vornak
