#include "program/answers.h"
#include "screens/ball/ball_screens.h"

namespace vornak {

namespace {

// Slots 1 and 11 hold the same text, so it comes up twice as often.
constexpr std::array<std::string_view, Answers::kSlots> kClassicAnswers = {
    "Ask again later",    "Yes",
    "It is decidedly so", "Outlook not so good",
    "Very doubtful",      "Signs point to yes",
    "Most likely",        "As I see it yes",
    "Dont count on it",   "My sources say no",
    "Ask again later",    "Better not tell you now",
};

}  // namespace

void LoadClassicAnswers(ProgramState& state) {
  ScreenScope screen(state.current_screen, ScreenId::LoadClassicAnswers);
  for (int k = 1; k <= Answers::kSlots; ++k) {
    state.answers.set_slot(k, kClassicAnswers[static_cast<std::size_t>(k - 1)]);
  }
}

}  // namespace vornak
