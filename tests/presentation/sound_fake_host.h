// A tiny host on virtual time for the sound tests: wait() jumps the clock to the deadline
// and calls the attached sink at every sound tick boundary it crosses, as a real tick
// source would. With `burst_ticks` above 1 it runs ticks in batches and wakes the program
// only after each batch, like an audio callback filling a buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "host/host.h"
#include "host/posix/posix_files.h"

namespace vornak::testing {

class SoundFakeHost final : public Host {
 public:
  Cycles now() override { return now_; }
  TimeOfDay time_of_day() override { return {}; }

  void wait(const Frame&, Cycles deadline) override {
    if (deadline == kForever) throw std::logic_error("waits for ever");
    if (deadline <= now_) throw std::logic_error("waits for a moment already past");
    const Cycles batch = burst_ticks * kSoundTickCycles;
    advance_to((deadline + batch - 1) / batch * batch);
    ++waits;
  }
  void present_while_busy(const Frame&) override {}
  std::optional<KeyEvent> take_key() override { return std::nullopt; }
  void input_wait_begins(const InputWait&, const Frame&) override {}
  void bell() override {}
  void attach_sound(SoundTickSink& sink) override { sink_ = &sink; }
  CommandResult run_command(std::string_view) override { return {}; }
  void restore_startup_display(const Frame&) override {}
  bool end_requested() const override { return false; }
  FileService& files() override { return files_; }
  PosixFiles files_;

  // The program computing for a while: ticks pass beside it.
  void advance_to(Cycles when) {
    while (when >= next_tick_) {
      now_ = next_tick_;
      next_tick_ += kSoundTickCycles;
      if (sink_ != nullptr) sink_->sound_tick();
    }
    if (when > now_) now_ = when;
  }
  void advance_ticks(std::int64_t ticks) { advance_to(now_ + ticks * kSoundTickCycles); }

  // Whole sound ticks since the start.
  std::int64_t tick() const { return now_ / kSoundTickCycles; }

  int waits = 0;
  std::int64_t burst_ticks = 1;

 private:
  Cycles now_ = 0;
  Cycles next_tick_ = kSoundTickCycles;
  SoundTickSink* sink_ = nullptr;
};

}  // namespace vornak::testing
