#include "host/sim/sim_host.h"

#include <algorithm>
#include <utility>

#include "host/posix/command_runner.h"

namespace vornak {
namespace {

constexpr Cycles kHundredthsPerDay = 24LL * 60 * 60 * 100;

std::string transcript_line(Cycles now, const InputWait& wait) {
  std::string line = std::to_string(now / kSoundTickCycles);
  if (wait.kind == InputWait::Kind::AnyKey) return line + " KEY";
  line += ' ' + std::to_string(wait.row) + ' ' + std::to_string(wait.column) + ' ';
  line += wait.prompt;
  return line;
}

}  // namespace

SimHost::SimHost(KeyScript script, SimHostOptions options)
    : script_(std::move(script)), options_(std::move(options)), files_(options_.folder) {}

TimeOfDay SimHost::time_of_day() {
  const TimeOfDay& start = options_.clock;
  const Cycles start_hundredths =
      ((start.hours * 60LL + start.minutes) * 60 + start.seconds) * 100 + start.hundredths;
  const Cycles elapsed = now_ * 100 / kTimerHz;
  const Cycles t = (start_hundredths + elapsed) % kHundredthsPerDay;
  return {static_cast<int>(t / 360'000), static_cast<int>(t / 6'000 % 60),
          static_cast<int>(t / 100 % 60), static_cast<int>(t % 100)};
}

bool SimHost::sound_active() const {
  return sink_ != nullptr && sink_->active();
}

std::optional<Cycles> SimHost::next_timed_delivery() const {
  if (next_line_ >= script_.size()) return std::nullopt;
  const ScriptLine& line = script_[next_line_];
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

bool SimHost::next_line_untimed() const {
  return next_line_ < script_.size() && script_[next_line_].timing == ScriptLine::Timing::Untimed;
}

void SimHost::deliver_next_line() {
  const ScriptLine& line = script_[next_line_++];
  pending_.insert(pending_.end(), line.keys.begin(), line.keys.end());
  last_delivery_ = now_;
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
  const auto timed = next_timed_delivery();
  if (timed) target = std::min(target, std::max(*timed, now_));
  // While music plays, every tick is an event the program may be waiting for (a wait that
  // ends by the next tick anyway need not ask).
  const Cycles next_tick = (now_ / kSoundTickCycles + 1) * kSoundTickCycles;
  if (target > next_tick && sound_active()) target = next_tick;
  if (target == kForever) {
    // Nothing but a key can end this wait: the program waits for typed input.
    if (next_line_untimed()) {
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
  if (options_.keep_logs) transcript_.push_back(transcript_line(now_, wait));
  if (input_wait_observer_) input_wait_observer_(wait, frame);
  if (next_line_untimed()) deliver_next_line();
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
  if (!options_.keep_logs) return;
  sound_log_.push_back(std::to_string(now_ / kSoundTickCycles) + ' ' +
                       std::to_string(entry.frequency) + ' ' + std::to_string(entry.duration));
}

CommandResult SimHost::run_command(std::string_view line) {
  commands_.emplace_back(line);
  if (options_.command_runner) return options_.command_runner(line);
  return run_command_line(line);
}

void SimHost::restore_startup_display(const Frame& last) {
  final_shot_ = take_shot(last);
}

}  // namespace vornak
