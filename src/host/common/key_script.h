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

#include <cstddef>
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

// A whole script, its lines packed into bytes as they are added and unpacked one at a time
// as they are read: a script of the largest size the program takes, all short lines, costs
// a small multiple of its text instead of a vector of keys per line. An empty line is one
// byte; a line with keys besides its Enter has one more for their count, then a byte for
// each plain character and three for any other key (more only for a time or a jump in
// line numbers).
class KeyScript {
 public:
  // Where a line starts, and the line number before it (line numbers are kept as steps).
  struct Position {
    std::size_t offset = 0;
    int line_number = 0;
  };

  class iterator {
   public:
    using value_type = ScriptLine;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const KeyScript& script, std::size_t index);
    const ScriptLine& operator*() const { return line_; }
    const ScriptLine* operator->() const { return &line_; }
    iterator& operator++();
    friend bool operator==(const iterator& a, const iterator& b) { return a.index_ == b.index_; }

   private:
    const KeyScript* script_ = nullptr;
    std::size_t index_ = 0;
    Position next_;
    ScriptLine line_;
  };

  void push_back(const ScriptLine& line);
  std::size_t size() const { return lines_; }
  bool empty() const { return lines_ == 0; }
  // Room for this many packed bytes, so that a script read at once is never copied to grow.
  void reserve_bytes(std::size_t bytes) { bytes_.reserve(bytes); }

  // The line at `at` into `line` (its keys' room is reused); returns where the next starts.
  Position read(Position at, ScriptLine& line) const;
  // The line of that index, found from the nearest of the marks kept every few lines.
  ScriptLine operator[](std::size_t index) const;

  iterator begin() const { return iterator(*this, 0); }
  iterator end() const { return iterator(*this, lines_); }

 private:
  static constexpr std::size_t kMarkEvery = 256;

  std::vector<std::uint8_t> bytes_;
  std::vector<Position> marks_;  // the start of lines 0, kMarkEvery, 2 * kMarkEvery ...
  std::size_t lines_ = 0;
  int last_line_number_ = 0;
};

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
