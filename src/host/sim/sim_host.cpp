#include "host/sim/sim_host.h"

#include <algorithm>
#include <utility>

#include "host/common/session_log.h"
#include "host/common/time_of_day.h"
#include "host/system/command_lines.h"

namespace vornak {

SimHost::SimHost(KeyScript script, SimHostOptions options)
    : feed_(std::move(script)), options_(std::move(options)), files_(options_.folder) {}

TimeOfDay SimHost::time_of_day() {
  return time_of_day_after(options_.clock, now_);
}

bool SimHost::sound_active() const {
  return sink_ != nullptr && sink_->active();
}

void SimHost::deliver_next_line() {
  const std::vector<KeyEvent>& keys = feed_.deliver(now_);
  pending_.insert(pending_.end(), keys.begin(), keys.end());
}

Cycles SimHost::batch_end(Cycles moment) const {
  const Cycles batch = options_.ticks_per_batch * kSoundTickCycles;
  if (batch <= kSoundTickCycles || moment == kForever) return moment;
  return (moment + batch - 1) / batch * batch;
}

void SimHost::advance_to(Cycles target) {
  const Cycles first = (now_ / kSoundTickCycles + 1) * kSoundTickCycles;
  // An idle player ignores its ticks, and only the program (which is waiting) can start
  // it again, so a long silent wait can skip them. A single tick costs no more than asking.
  if (target >= first + kSoundTickCycles && !sound_active()) {
    now_ = std::max(now_, target);
    return;
  }
  for (Cycles boundary = first; boundary <= target; boundary += kSoundTickCycles) {
    now_ = boundary;
    if (sink_ != nullptr) sink_->sound_tick();
  }
  now_ = std::max(now_, target);
}

void SimHost::wait(const Frame& frame, Cycles deadline) {
  if (wait_observer_) wait_observer_(frame, deadline);
  if (!pending_.empty() || ran_out_at_) return;  // keys to take, or the end to go to

  Cycles target = deadline;
  const auto timed = feed_.next_time();
  if (timed) target = std::min(target, std::max(*timed, now_));
  // While music plays, every tick is an event the program may be waiting for (a wait that
  // ends by the next tick anyway need not ask).
  const Cycles next_tick = (now_ / kSoundTickCycles + 1) * kSoundTickCycles;
  if (target > next_tick && sound_active()) target = next_tick;
  if (target == kForever) {
    // Nothing but a key can end this wait: the program waits for typed input.
    if (feed_.next_untimed()) {
      deliver_next_line();
      return;
    }
    if (options_.out_of_keys && options_.out_of_keys() && !pending_.empty()) return;
    ran_out_at_ = now_;
    return;
  }
  target = batch_end(target);
  if (target > now_) advance_to(target);
  if (timed && *timed <= now_) deliver_next_line();
}

std::optional<KeyEvent> SimHost::take_key() {
  if (pending_.empty()) return std::nullopt;
  const KeyEvent key = pending_.front();
  pending_.pop_front();
  return key;
}

void SimHost::press(std::initializer_list<KeyEvent> keys) {
  pending_.insert(pending_.end(), keys.begin(), keys.end());
}

void SimHost::input_wait_begins(const InputWait& wait, const Frame& frame) {
  ++shot_count_;
  if (options_.keep_shots || shot_observer_) {
    Shot shot = take_shot(frame);
    if (shot_observer_) shot_observer_(shot, shot_count_);
    if (options_.keep_shots) shots_.push_back(std::move(shot));
  }
  if (options_.keep_logs || options_.transcript_out) {
    std::string line = session_log::wait_line(session_log::tick_at(now_), wait);
    if (options_.transcript_out) options_.transcript_out(line);
    if (options_.keep_logs) transcript_.push_back(std::move(line));
  }
  if (options_.keep_logs) printed_.emplace_back(wait.printed);
  if (input_wait_observer_) input_wait_observer_(wait, frame);
  if (feed_.next_untimed()) deliver_next_line();
}

void SimHost::attach_sound(SoundTickSink& sink) {
  sink_ = &sink;
  sink.set_listener(this);
}

void SimHost::detach_sound(SoundTickSink& sink) {
  sink.set_listener(nullptr);
  if (sink_ == &sink) sink_ = nullptr;
}

void SimHost::entry_started(const SoundEntry& entry) {
  if (!options_.keep_logs && !options_.sound_log_out) return;
  const session_log::SoundLine line(session_log::tick_at(now_), entry);
  if (options_.sound_log_out) options_.sound_log_out(line.text());
  if (options_.keep_logs) sound_log_.emplace_back(line.text());
}

CommandResult SimHost::run_command(std::string_view line) {
  commands_.emplace_back(line);
  if (options_.command_runner) return options_.command_runner(line);
  return run_host_command(line);
}

void SimHost::restore_startup_display(const Frame& last) {
  final_shot_ = take_shot(last);
}

}  // namespace vornak
