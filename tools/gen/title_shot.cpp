// Writes the finished title screen as a PNG, for the screenshots of the metainfo.
//
//   title_shot <out.png>
//
// vornak-replay takes its shots at waits for typed input, and the title has none: it ends
// in a pause. This runs the program on the simulated host (time of day 00:00:00.00, no
// keys) and keeps the last picture shown in the title's screen mode; the run stops at the
// main menu's first prompt, where the empty key script runs out.
#include <exception>
#include <iostream>
#include <optional>
#include <utility>

#include "host/common/png_writer.h"
#include "host/sim/sim_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"

namespace {

using namespace vornak;

constexpr int kTitleMode = 1;

// Hands everything to the simulated host, keeping a shot of each title picture it shows.
class TitleRecorder final : public Host {
 public:
  Cycles now() override { return sim_.now(); }
  TimeOfDay time_of_day() override { return sim_.time_of_day(); }
  void wait(const Frame& frame, Cycles deadline) override {
    if (frame.mode == kTitleMode) title_ = take_shot(frame);
    sim_.wait(frame, deadline);
  }
  void present_while_busy(const Frame& frame) override { sim_.present_while_busy(frame); }
  std::optional<KeyEvent> take_key() override { return sim_.take_key(); }
  void input_wait_begins(const InputWait& wait, const Frame& frame) override {
    sim_.input_wait_begins(wait, frame);
  }
  void bell() override { sim_.bell(); }
  void attach_sound(SoundTickSink& sink) override { sim_.attach_sound(sink); }
  void detach_sound(SoundTickSink& sink) override { sim_.detach_sound(sink); }
  CommandResult run_command(std::string_view line) override { return sim_.run_command(line); }
  void restore_startup_display(const Frame& last) override { sim_.restore_startup_display(last); }
  bool end_requested() const override { return sim_.end_requested(); }
  FileService& files() override { return sim_.files(); }

  const std::optional<Shot>& title() const { return title_; }

 private:
  SimHost sim_{KeyScript{}, [] {
                 SimHostOptions options;
                 options.keep_shots = false;
                 return options;
               }()};
  std::optional<Shot> title_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: title_shot <out.png>\n";
    return 2;
  }
  TitleRecorder host;
  // Ends at the main menu's prompt, where the empty script runs out.
  run_program(host, TitleScreen);
  if (!host.title()) {
    std::cerr << "title_shot: the program showed no title\n";
    return 1;
  }
  try {
    write_png(argv[1], *host.title());
  } catch (const std::exception& error) {
    std::cerr << "title_shot: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
