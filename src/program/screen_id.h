// Which screen is running, for the first group of the failure report's address.
#pragma once

#include <cstdint>
#include <exception>

namespace vornak {

// High byte: the part of the program (2 flow, 3 ball, 4 responses, 5 custom);
// low byte: the screen within it. 0000 is start-up, before any screen.
enum class ScreenId : std::uint16_t {
  StartUp = 0x0000,
  TitleScreen = 0x0201,
  MainMenu = 0x0202,
  MenuBackdrop = 0x0203,
  ClosingSequence = 0x0204,
  LoadClassicAnswers = 0x0301,
  ClassicBall = 0x0302,
  DrawBall = 0x0303,
  AskLoop = 0x0304,
  ShowAnswer = 0x0305,
  ResponsesMenu = 0x0401,
  ChangeAllResponses = 0x0402,
  ChangeOneResponse = 0x0403,
  UseSavedResponses = 0x0404,
  SaveResponses = 0x0405,
  CustomMenu = 0x0501,
  AskColours = 0x0502,
  AskSizes = 0x0503,
};

// Marks a screen as running for as long as it runs: on a normal return the caller's mark
// comes back; when a failure or a hand-over unwinds through it, the mark stays, so the
// failure report names the screen the failure came from.
class ScreenScope {
 public:
  ScreenScope(ScreenId& current, ScreenId screen)
      : current_(current), caller_(current), exceptions_(std::uncaught_exceptions()) {
    current_ = screen;
  }
  ~ScreenScope() {
    if (std::uncaught_exceptions() == exceptions_) current_ = caller_;
  }
  ScreenScope(const ScreenScope&) = delete;
  ScreenScope& operator=(const ScreenScope&) = delete;

 private:
  ScreenId& current_;
  ScreenId caller_;
  int exceptions_;
};

}  // namespace vornak
