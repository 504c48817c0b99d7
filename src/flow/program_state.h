// The one state object of the run, passed to every screen.
#pragma once

#include "ball/answers.h"
#include "ball/ball_style.h"
#include "presentation/console.h"

namespace vornak {

struct ProgramState {
  explicit ProgramState(Host& host) : console(host) {}
  Console console;
  Answers answers;
  BallStyle ball_style;
};

}  // namespace vornak
