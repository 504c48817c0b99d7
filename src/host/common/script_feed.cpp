/*
 * Steps through a key script with one line unpacked ahead: the queries look only at that line, and
 * deliver hands over its keys and unpacks the next.
 */
#include "host/common/script_feed.h"

#include <utility>

namespace vornak {

ScriptFeed::ScriptFeed(KeyScript script) : script_(std::move(script)) {
  read_ahead();
}

void ScriptFeed::read_ahead() {
  if (next_ < script_.size()) position_ = script_.read(position_, ahead_);
}

std::optional<Cycles> ScriptFeed::next_time() const {
  if (next_ >= script_.size()) return std::nullopt;
  switch (ahead_.timing) {
    case ScriptLine::Timing::Untimed:
      return std::nullopt;
    case ScriptLine::Timing::At:
      return ahead_.time;
    case ScriptLine::Timing::AfterPrevious:
      // Counted from when the line before really went down: delivered at 1000 with a wait of 200,
      // this one is due at 1200.
      return last_delivery_ + ahead_.time;
  }
  return std::nullopt;
}

bool ScriptFeed::next_untimed() const {
  return next_ < script_.size() && ahead_.timing == ScriptLine::Timing::Untimed;
}

// Call only while a line is left, since next_ goes up unchecked.
const std::vector<KeyEvent>& ScriptFeed::deliver(Cycles now) {
  last_delivery_ = now;
  // The two vectors trade places, so neither is allocated again once both have room.
  std::swap(delivered_, ahead_.keys);
  ++next_;
  read_ahead();
  return delivered_;
}

}  // namespace vornak
