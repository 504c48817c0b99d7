// The simulated platform on virtual time. Computing takes no time; a wait jumps the clock
// to its deadline or to the next key the script makes go down, delivering every sound tick
// on the way. The keys come from a key script; what the program shows at each wait for
// typed input, and the sound entries it plays, are recorded.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/key_script.h"
#include "host/common/script_feed.h"
#include "host/common/shot.h"
#include "host/system/folder_files.h"
#include "port/host.h"

namespace vornak {

struct SimHostOptions {
  TimeOfDay clock{};  // the time of day at virtual time 0
  // Runs command lines; when empty, as the real host does (run_host_command).
  std::function<CommandResult(std::string_view)> command_runner;
  // Keep every shot in shots(); a long session that only hands them to the shot observer
  // turns this off so its memory stays flat.
  bool keep_shots = true;
  // Keep the transcript, the sound log, the printed text and the lines entered; a run that
  // hands its logs to the two below, or a soak run that only watches the program, turns this
  // off so that nothing the host holds grows with the length of the session.
  bool keep_logs = true;
  // Told of each line of the transcript and of the sound log as it is made (the replay
  // writes them out as they come), whether or not they are kept.
  std::function<void(std::string_view)> transcript_out = {};
  std::function<void(std::string_view)> sound_log_out = {};
  // The speaker's ticks come this many at a time, and a wait ends only once the batch that
  // holds its end has run, the way an audio callback fills a buffer and the program hears
  // of the ticks afterwards.
  int ticks_per_batch = 1;
  // Called when the program waits for a key and the script has no line left; it may press
  // keys (SimHost::press) and return true to go on. Otherwise the script has run out.
  std::function<bool()> out_of_keys = {};
  // The folder whose files the program reads and writes.
  std::filesystem::path folder = ".";
};

class SimHost final : public Host, private SoundEntryListener {
 public:
  explicit SimHost(KeyScript script, SimHostOptions options = {});

  Cycles now() override { return now_; }
  TimeOfDay time_of_day() override;
  // A wait for a key when the script has none left asks the program to end, the way a
  // closed window does: it passes through its normal end (see script_ran_out()).
  void wait(const Frame& frame, Cycles deadline) override;
  bool end_requested() const override { return ran_out_at_.has_value(); }
  void present_while_busy(const Frame& frame) override {
    if (busy_observer_) busy_observer_(frame);
  }
  std::optional<KeyEvent> take_key() override;
  void input_wait_begins(const InputWait& wait, const Frame& frame) override;
  void line_entered(std::string_view line) override {
    if (options_.keep_logs) lines_entered_.emplace_back(line);
  }
  void bell() override { ++bells_; }
  void attach_sound(SoundTickSink& sink) override;
  void detach_sound(SoundTickSink& sink) override;
  CommandResult run_command(std::string_view line) override;
  FileService& files() override { return files_; }
  void restore_startup_display(const Frame& last) override;

  // The virtual time at which the program waited for a key with the script used up.
  std::optional<Cycles> script_ran_out() const { return ran_out_at_; }

  // Puts key-downs in the queue now, as if the user pressed them (for tests).
  void press(std::initializer_list<KeyEvent> keys);

  // What was recorded. Shot n belongs to transcript line n.
  const std::vector<Shot>& shots() const { return shots_; }
  const std::optional<Shot>& final_shot() const { return final_shot_; }
  // "TICK ROW COLUMN PROMPT" or "TICK KEY", one per input wait; TICK = now() / 2048.
  const std::vector<std::string>& transcript() const { return transcript_; }
  // "TICK FREQUENCY_HZ DURATION_TICKS", one per sound entry the player started.
  const std::vector<std::string>& sound_log() const { return sound_log_; }
  const std::vector<std::string>& commands() const { return commands_; }
  // What the program printed before each input wait (see InputWait::printed), and each
  // line accepted with Enter.
  const std::vector<std::string>& printed() const { return printed_; }
  const std::vector<std::string>& lines_entered() const { return lines_entered_; }
  int bells() const { return bells_; }
  std::size_t script_lines_left() const { return feed_.lines_left(); }

  // Told of each shot as it is taken (the replay writes them out as it goes).
  void set_shot_observer(std::function<void(const Shot&, std::size_t number)> observer) {
    shot_observer_ = std::move(observer);
  }

  // Hooks for tests that watch the program or type into it as it goes; the keys an observer
  // presses go down before any script line. Told of every wait before the host acts on it
  // (what is shown, and until when):
  void set_wait_observer(std::function<void(const Frame&, Cycles deadline)> observer) {
    wait_observer_ = std::move(observer);
  }
  // of every picture handed over while the program computes:
  void set_busy_observer(std::function<void(const Frame&)> observer) {
    busy_observer_ = std::move(observer);
  }
  // of every start of a wait for typed input, after its shot and transcript line and before
  // the script types:
  void set_input_wait_observer(std::function<void(const InputWait&, const Frame&)> observer) {
    input_wait_observer_ = std::move(observer);
  }

  // Lets virtual time run on to `when` as if the program had computed until then, the
  // speaker ticking beside it (for tests).
  void advance_to(Cycles when);

 private:
  void entry_started(const SoundEntry& entry) override;
  bool sound_active() const;
  void deliver_next_line();
  Cycles batch_end(Cycles moment) const;

  ScriptFeed feed_;
  SimHostOptions options_;
  Cycles now_ = 0;
  std::deque<KeyEvent> pending_;
  SoundTickSink* sink_ = nullptr;
  FolderFiles files_;
  std::optional<Cycles> ran_out_at_;

  std::vector<Shot> shots_;
  std::size_t shot_count_ = 0;
  std::optional<Shot> final_shot_;
  std::vector<std::string> transcript_;
  std::vector<std::string> sound_log_;
  std::vector<std::string> commands_;
  std::vector<std::string> printed_;
  std::vector<std::string> lines_entered_;
  int bells_ = 0;
  std::function<void(const Shot&, std::size_t)> shot_observer_;
  std::function<void(const Frame&, Cycles)> wait_observer_;
  std::function<void(const Frame&)> busy_observer_;
  std::function<void(const InputWait&, const Frame&)> input_wait_observer_;
};

}  // namespace vornak
