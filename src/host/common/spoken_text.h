// What a voice says as the program runs: at each wait for typed input, what the program
// printed since the last one and the prompt; each line typed when Enter takes it; a word for a
// refused key. Pure, so every host that speaks (speech-dispatcher on the desktop, a live
// region in a page) says the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "port/host.h"

namespace vornak {

class SpokenText {
 public:
  static constexpr std::string_view kRefused = "refused";

  // The words for this wait (UTF-8, each line a sentence), or nothing. Lines without a letter or a
  // digit (the ball's blocks) are left out; a menu or list said before is not said again
  // when it comes back, so a menu shown anew after a message gives the message alone; the
  // prompt is always said.
  std::string at_input_wait(const InputWait& wait);
  // The line typed, as typed (UTF-8); an empty line says nothing.
  std::string at_line_entered(std::string_view line) const;

 private:
  std::vector<std::string> last_list_;
};

}  // namespace vornak
