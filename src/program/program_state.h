// The one state object of the run, passed to every screen.
#pragma once

#include "program/answers.h"
#include "program/ball_style.h"
#include "program/screen_id.h"
#include "runtime/console.h"

namespace vornak {

struct ProgramState {
  explicit ProgramState(Host& host) : console(host) {}
  Console console;
  Answers answers;
  BallStyle ball_style;
  // The screen now running; each screen marks itself on entry with
  // `ScreenScope screen(state.current_screen, ScreenId::...)`.
  ScreenId current_screen = ScreenId::StartUp;
};

}  // namespace vornak
