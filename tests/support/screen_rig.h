// One program state on the simulated host, for the tests of single screens (the ball, the
// responses and the custom menu), and running a screen until it leaves. Use it to call one
// screen or service directly; sim_run.h runs the whole program, prompt_driver.h answers
// prompt by prompt, replay_runner.h runs the real binaries.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

#include "host/common/key_script.h"
#include "host/common/shot.h"
#include "host/sim/sim_host.h"
#include "program/menu_jumps.h"
#include "program/program_state.h"
#include "runtime/run_failure.h"
#include "screens/frame_screens.h"
#include "screens/responses/responses_screens.h"

namespace vornak::test {

// A program state on a simulated host that types `script`, one line per prompt.
struct ScreenRig {
  explicit ScreenRig(std::string_view script = "") : sim(parse_key_script(script)), state(sim) {}

  Console& console() { return state.console; }
  Display& display() { return state.console.display; }
  // The picture as it stands now.
  Shot picture() const { return take_shot(state.console.display.frame()); }

  SimHost sim;
  ProgramState state;
};

// How a screen run by run_screen ended.
struct Ending {
  enum class Kind : std::uint8_t { Returned, MainMenu, ResponsesMenu, ScriptExhausted } kind;
  friend bool operator==(const Ending&, const Ending&) = default;
};

inline constexpr Ending kReturned{Ending::Kind::Returned};
inline constexpr Ending kToMainMenu{Ending::Kind::MainMenu};
inline constexpr Ending kToResponsesMenu{Ending::Kind::ResponsesMenu};
inline constexpr Ending kOutOfScript{Ending::Kind::ScriptExhausted};

Ending run_screen(const std::function<void()>& screen);

std::ostream& operator<<(std::ostream& out, const Ending& ending);

}  // namespace vornak::test
