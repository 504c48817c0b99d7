/*
 * Turns session events into script lines: keys gather in line_, and flush_line writes them as a
 * time line and a keys line. The opening lines come before the first of these, with a clock line
 * only if the clock was read before then.
 */
#include "host/common/session_recorder.h"

#include "host/common/key_script_writer.h"

namespace vornak {

void SessionRecorder::start(const TimeOfDay* clock) {
  started_ = true;
  if (clock != nullptr) write_line_(clock_line(*clock));
  write_line_("# A session recorded by vornak --record; vornak-replay --keys FILE replays it.");
}

void SessionRecorder::write(const std::string& line) {
  if (!started_) start(nullptr);
  write_line_(line);
}

void SessionRecorder::clock_read(const TimeOfDay& time) {
  if (!started_) start(&time);
}

void SessionRecorder::flush_line(bool enter) {
  if (line_.empty()) return;
  if (enter) line_.pop_back();  // the line's end stands for it
  write(at_line(line_time_));
  write(keys_line(line_, enter));
  line_.clear();
}

void SessionRecorder::input_wait_begins(InputWait::Kind kind) {
  // Keys still held go out without an Enter before the new wait changes how keys are grouped.
  flush_line(false);
  at_prompt_ = kind == InputWait::Kind::Prompt;
}

void SessionRecorder::key_taken(const KeyEvent& key, Cycles time) {
  line_.push_back(key);
  line_time_ = time;
  if (!at_prompt_) flush_line(key.key == Key::Enter);
}

void SessionRecorder::line_entered() {
  // Away from a prompt key_taken has already written its key, so line_ is empty and nothing is
  // written twice.
  flush_line(!line_.empty() && line_.back().key == Key::Enter);
  at_prompt_ = false;
}

void SessionRecorder::finish() {
  flush_line(false);
}

}  // namespace vornak
