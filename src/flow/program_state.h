// The one state object of the run, passed to every screen.
#pragma once

#include "ball/answers.h"
#include "ball/ball_style.h"
#include "flow/screen_id.h"
#include "presentation/console.h"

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
