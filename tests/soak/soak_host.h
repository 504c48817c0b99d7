// A host for very long runs: the simulated host's virtual time, sound ticks and key script,
// without its record of a picture per prompt (which alone grows by a screenful a prompt and
// would hide what the program itself holds). Each wait for typed input is reported instead.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "host/common/key_script.h"
#include "host/sim/sim_host.h"

namespace vornak::soak {

class SoakHost final : public Host {
 public:
  // Told of every wait for typed input: what is awaited and the virtual time.
  using Observer = std::function<void(const InputWait& wait, Cycles now)>;

  SoakHost(std::string_view script, Observer observer)
      : sim_(parse_key_script(script), quiet()), observer_(std::move(observer)) {}

  Cycles now() override { return sim_.now(); }
  TimeOfDay time_of_day() override { return sim_.time_of_day(); }
  void wait(const Frame& frame, Cycles deadline) override { sim_.wait(frame, deadline); }
  void present_while_busy(const Frame& frame) override { sim_.present_while_busy(frame); }
  std::optional<KeyEvent> take_key() override { return sim_.take_key(); }
  // Not passed on: the simulated host would keep a shot. Its next wait without a deadline
  // types the next script line all the same.
  void input_wait_begins(const InputWait& wait, const Frame&) override {
    observer_(wait, sim_.now());
  }
  void bell() override { sim_.bell(); }
  void attach_sound(SoundTickSink& sink) override { sim_.attach_sound(sink); }
  void detach_sound(SoundTickSink& sink) override { sim_.detach_sound(sink); }
  CommandResult run_command(std::string_view line) override { return sim_.run_command(line); }
  void restore_startup_display(const Frame&) override {}
  bool end_requested() const override { return sim_.end_requested(); }
  FileService& files() override { return sim_.files(); }

  std::size_t script_lines_left() const { return sim_.script_lines_left(); }

 private:
  static SimHostOptions quiet() {
    SimHostOptions options;
    options.clock = TimeOfDay{12, 0, 0, 0};
    options.command_runner = [](std::string_view) { return CommandResult{}; };
    return options;
  }

  SimHost sim_;
  Observer observer_;
};

// Bytes the allocator has handed out and not had back, mapped blocks included.
inline std::size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace vornak::soak
