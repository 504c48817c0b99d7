// Writes a real session as a key script that replays it on the simulated host: the time of
// day at start, then every key the program took, at the time it took it.
//
// Keys taken while the program sits at a prompt go into one line, timed by the key that
// ended it: until Enter the line editor alone reads them, so typing them all at that moment
// leaves the same line. Any other key gets a line and a time of its own, so a key that ends
// a pause ends it at the same tick on replay.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "port/host.h"

namespace vornak {

class SessionRecorder {
 public:
  // `write_line` gets each line of the script, without its line end.
  explicit SessionRecorder(std::function<void(std::string_view)> write_line)
      : write_line_(std::move(write_line)) {}

  // The program read the time of day: the first reading is the script's clock.
  void clock_read(const TimeOfDay& time);
  // The program began to wait for typed input.
  void input_wait_begins(InputWait::Kind kind);
  // The program took `key` at `time`.
  void key_taken(const KeyEvent& key, Cycles time);
  // The program accepted a line at its prompt.
  void line_entered();
  // The session is over: writes what is still held.
  void finish();

 private:
  void start(const TimeOfDay* clock);
  void write(const std::string& line);
  void flush_line(bool enter);

  std::function<void(std::string_view)> write_line_;
  bool started_ = false;
  bool at_prompt_ = false;
  std::vector<KeyEvent> line_;
  Cycles line_time_ = 0;
};

}  // namespace vornak
