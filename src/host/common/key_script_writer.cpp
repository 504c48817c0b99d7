/*
 * Turns key events, cycle times and the time of day back into the text of a key script.
 * keys_line() joins what key_text() gives for each key, and key_text() hands character codes below
 * 32 to control_text(); at_line() and clock_line() stand apart and make whole lines of their own.
 * No state is kept between calls, and the text returned has no newline at its end.
 */
#include "host/common/key_script_writer.h"

#include <cstdio>

#include "host/common/key_script.h"

namespace vornak {
namespace {

std::string control_text(std::uint8_t code) {
  // Codes 1 to 26 are the letters in order: 3 gives 'A' + 2, so {Ctrl+C}.
  if (code >= 1 && code <= 26)
    return std::string("{Ctrl+") + static_cast<char>('A' + code - 1) + "}";
  switch (code) {
    case 28:
      return "{Ctrl+\\}";
    case 29:
      return "{Ctrl+]}";
    case 30:
      return "{Ctrl+^}";
    case 31:
      return "{Ctrl+_}";
    default:
      // No key types it (the keyboard never sends NUL); the nearest thing that types nothing.
      return "{Shift}";
  }
}

std::string named(std::string_view name) {
  return "{" + std::string(name) + "}";
}

std::string number_text(std::string_view prefix, int n) {
  return "{" + std::string(prefix) + std::to_string(n) + "}";
}

}  // namespace

std::string key_text(const KeyEvent& key, bool first_in_line) {
  switch (key.key) {
    case Key::Character: {
      const std::uint8_t c = key.character;
      if (c < 32) return control_text(c);
      // The brace is doubled wherever it stands, since it opens a {Name}; # and @ have a meaning
      // just at the start of a line and go out bare elsewhere.
      if (c == '{') return "{{";
      if (first_in_line && c == '#') return "{#}";
      if (first_in_line && c == '@') return "{@}";
      return std::string(1, static_cast<char>(c));
    }
    case Key::Enter:
      return named("Enter");
    case Key::Esc:
      return named("Esc");
    case Key::Backspace:
      return named("Backspace");
    case Key::Tab:
      return named("Tab");
    case Key::Left:
      return named("Left");
    case Key::Right:
      return named("Right");
    case Key::Up:
      return named("Up");
    case Key::Down:
      return named("Down");
    case Key::Home:
      return named("Home");
    case Key::End:
      return named("End");
    case Key::Ins:
      return named("Ins");
    case Key::Del:
      return named("Del");
    case Key::PgUp:
      return named("PgUp");
    case Key::PgDn:
      return named("PgDn");
    case Key::CtrlLeft:
      return named("Ctrl+Left");
    case Key::CtrlRight:
      return named("Ctrl+Right");
    case Key::CtrlHome:
      return named("Ctrl+Home");
    case Key::CtrlEnd:
      return named("Ctrl+End");
    case Key::CtrlPgUp:
      return named("Ctrl+PgUp");
    case Key::CtrlPgDn:
      return named("Ctrl+PgDn");
    case Key::ShiftTab:
      return named("Shift+Tab");
    case Key::Function:
      return number_text("F", key.character);
    case Key::ModifiedFunction:
      return number_text("Shift+F", key.character);
    case Key::AltCharacter:
      return std::string("{Alt+") + static_cast<char>(key.character) + "}";
    case Key::Modifier:
      return named("Shift");
    case Key::Break:
      return named("Break");
  }
  return named("Shift");
}

std::string keys_line(const std::vector<KeyEvent>& keys, bool enter) {
  std::string line;
  // No key's text is empty, so line.empty() holds for the first key alone. No keys with `enter`
  // give an empty line, which is typed as Enter by itself.
  for (const KeyEvent& key : keys) line += key_text(key, line.empty());
  if (!enter) line += "{NoEnter}";
  return line;
}

std::string at_line(Cycles time) {
  // Seven decimals: the cycle read back is within a tenth of a cycle, so exactly this one.
  const Cycles whole = time / kTimerHz;
  const Cycles rest = time % kTimerHz;
  // The remainder in ten-millionths of a second, rounded to the nearest: a rest of half kTimerHz
  // gives 5000000.
  const long long fraction = static_cast<long long>((rest * 10'000'000 + kTimerHz / 2) / kTimerHz);
  char text[48];
  // The padding in %07lld matters: a fraction of 50 must read .0000050, not .50.
  std::snprintf(text, sizeof text, "@at %lld.%07lld", static_cast<long long>(whole), fraction);
  return text;
}

std::string clock_line(const TimeOfDay& time) {
  return std::string(kClockHeader) + clock_text(time);
}

}  // namespace vornak
