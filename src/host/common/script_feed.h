// A key script's lines as they go down: a timed line at its time, an untimed one when the
// program next waits for typed input. Shared by the simulated host, on virtual time, and
// the window, which plays a script on the steady clock.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "host/common/key_script.h"

namespace vornak {

class ScriptFeed {
 public:
  explicit ScriptFeed(KeyScript script = {});

  // When the next line goes down by its timing; nothing when it waits for the program, or
  // when no line is left.
  std::optional<Cycles> next_time() const;
  // True when the next line goes down as the program waits for typed input.
  bool next_untimed() const;
  // The next line's keys, good until the next call; `now` is when it went down, for the
  // @wait after it.
  const std::vector<KeyEvent>& deliver(Cycles now);
  std::size_t lines_left() const { return script_.size() - next_; }

 private:
  // Unpacks line `next_` into `ahead_`, if there is one.
  void read_ahead();

  KeyScript script_;
  std::size_t next_ = 0;
  KeyScript::Position position_;  // where the line after `ahead_` starts
  ScriptLine ahead_;              // line `next_`, unpacked
  std::vector<KeyEvent> delivered_;
  Cycles last_delivery_ = 0;
};

}  // namespace vornak
