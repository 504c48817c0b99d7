// Key scripts: what the user types, line by line, for the simulated host and for playing
// in the window.
//
// Each line is typed, then Enter, when the program next waits for typed input. In a line,
// {Name} sends one key ({Enter}, {Esc}, {F1}, {Ctrl+C}, {Alt+Q}, {Shift}, {Break} ...), {{
// types a brace, {#} and {@} type those characters (a line starting with them would be a
// comment or a timing), and every other byte is typed as that code page 437 character. A
// line ending in {NoEnter} gets no Enter. "@at SECONDS" makes the next line go down at that
// time since start, "@wait SECONDS" that long after the previous line went down, whatever
// the program is doing. Lines starting with "#" are comments; a first line
// "# clock HH:MM:SS.hh" (as a recorded session starts) tells the time of day at start. A
// carriage return ending a line is dropped, so scripts edited on other systems read the same.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "port/host.h"

namespace vornak {

struct ScriptLine {
  enum class Timing : std::uint8_t { Untimed, At, AfterPrevious };
  Timing timing = Timing::Untimed;
  Cycles time = 0;  // At: since start; AfterPrevious: since the previous line went down
  std::vector<KeyEvent> keys;
  int line_number = 0;  // of the keys' line in the script, from 1
};

using KeyScript = std::vector<ScriptLine>;

// A script line that cannot be read.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line_number, const std::string& message)
      : std::runtime_error("line " + std::to_string(line_number) + ": " + message),
        line_number_(line_number) {}
  int line_number() const { return line_number_; }

 private:
  int line_number_;
};

// The key a {Name} stands for, if the name is known.
std::optional<KeyEvent> named_key(std::string_view name);

// Reads a whole script; throws ScriptError for an unknown {Name} or a bad @ line.
KeyScript parse_key_script(std::string_view text);

// "HH:MM:SS.hh" (the hundredths optional) and back.
std::optional<TimeOfDay> parse_clock(std::string_view text);
std::string clock_text(const TimeOfDay& time);

// How a script's first line tells the time of day at start: this, then "HH:MM:SS.hh".
inline constexpr std::string_view kClockHeader = "# clock ";

// The time of day a script's first line "# clock HH:MM:SS.hh" gives, if it has one.
std::optional<TimeOfDay> script_clock(std::string_view script);

}  // namespace vornak
