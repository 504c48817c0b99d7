#include "host/common/script_feed.h"

namespace vornak {

std::optional<Cycles> ScriptFeed::next_time() const {
  if (next_ >= script_.size()) return std::nullopt;
  const ScriptLine& line = script_[next_];
  switch (line.timing) {
    case ScriptLine::Timing::Untimed:
      return std::nullopt;
    case ScriptLine::Timing::At:
      return line.time;
    case ScriptLine::Timing::AfterPrevious:
      return last_delivery_ + line.time;
  }
  return std::nullopt;
}

bool ScriptFeed::next_untimed() const {
  return next_ < script_.size() && script_[next_].timing == ScriptLine::Timing::Untimed;
}

const std::vector<KeyEvent>& ScriptFeed::deliver(Cycles now) {
  last_delivery_ = now;
  return script_[next_++].keys;
}

}  // namespace vornak
