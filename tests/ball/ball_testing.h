// Helpers for the tests of the ball, the responses and the custom menu: a program state on
// the simulated host, running a screen until it leaves, and reading the picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "flow/program_state.h"
#include "flow/screen_flow.h"
#include "host/common/key_script.h"
#include "host/common/shot.h"
#include "host/sim/sim_host.h"
#include "presentation/run_failure.h"

namespace vornak::ball_testing {

// One program state on a simulated host that types `script`, one line per prompt.
struct Bench {
  explicit Bench(std::string_view script = "") : sim(parse_key_script(script)), state(sim) {}

  Console& console() { return state.console; }
  Display& display() { return state.console.display; }
  // The picture as it stands now.
  Shot picture() const { return take_shot(state.console.display.frame()); }

  SimHost sim;
  ProgramState state;
};

// How a screen run by `leave` ended.
struct Ending {
  enum class Kind : std::uint8_t { Returned, MainMenu, ResponsesMenu, ScriptExhausted } kind;
  friend bool operator==(const Ending&, const Ending&) = default;
};

inline Ending run_screen(const std::function<void()>& screen) {
  try {
    screen();
  } catch (const GoToMenu& go) {
    return {go.menu == GoToMenu::Menu::Main ? Ending::Kind::MainMenu : Ending::Kind::ResponsesMenu};
  } catch (const ProgramEnd&) {
    // The simulated host asks the program to end when the script is used up.
    return {Ending::Kind::ScriptExhausted};
  }
  return {Ending::Kind::Returned};
}

inline std::ostream& operator<<(std::ostream& out, const Ending& ending) {
  constexpr const char* kNames[] = {"returned", "went to the main menu",
                                    "went to the responses menu", "ran out of script"};
  return out << kNames[static_cast<int>(ending.kind)];
}

inline constexpr Ending kReturned{Ending::Kind::Returned};
inline constexpr Ending kToMainMenu{Ending::Kind::MainMenu};
inline constexpr Ending kToResponsesMenu{Ending::Kind::ResponsesMenu};
inline constexpr Ending kOutOfScript{Ending::Kind::ScriptExhausted};

// The random generator, stepped as the program's is, from a given state.
struct RandomModel {
  std::uint32_t state;
  float next() {
    state =
        static_cast<std::uint32_t>((std::uint64_t{state} * 16'598'013 + 12'820'163) % 16'777'216);
    return static_cast<float>(state) / 16'777'216.0f;
  }
  // floor(r * k) + 1, as the program picks 1 to k.
  int pick(int k) { return static_cast<int>(next() * static_cast<float>(k)) + 1; }
};

// The cell height of the shot's mode.
inline int cell_height(const Shot& shot) {
  return shot.mode == 12 ? 16 : 8;
}

// The attributes found inside text cell (row, column), as a bit set.
inline std::uint32_t cell_attributes(const Shot& shot, int row, int column) {
  std::uint32_t found = 0;
  const int h = cell_height(shot);
  for (int y = h * (row - 1); y < h * row; ++y) {
    for (int x = 8 * (column - 1); x < 8 * column; ++x) found |= 1u << shot.at(x, y);
  }
  return found;
}

}  // namespace vornak::ball_testing
