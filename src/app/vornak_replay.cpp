// vornak-replay: the program on the simulated host, driven by a key script on virtual time,
// recording what it shows and plays.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/replay_command_line.h"
#include "app/version.h"
#include "host/common/key_script.h"
#include "host/common/png_writer.h"
#include "host/common/record_file.h"
#include "host/common/record_targets.h"
#include "host/common/script_file.h"
#include "host/common/session_log.h"
#include "host/sim/sim_host.h"
#include "host/system/arguments.h"
#include "host/system/folder_files.h"
#include "host/system/process_start.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"
#include "screens/responses/answers_file.h"

namespace {

using namespace vornak;

constexpr int kBadUsage = 2;
constexpr int kScriptRanOut = 3;
constexpr int kCannotRecord = 1;

// A file that cannot be used as the options name it: one line, and nothing runs.
struct FileRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Options = ReplayOptions;

// The script, read once; a file that cannot be opened is a bad option, as it always was.
ScriptFile read_keys(const std::filesystem::path& path) {
  try {
    return read_script_file(path);
  } catch (const ScriptFileError& error) {
    if (!error.opened()) throw UsageError("cannot read the key script " + path.string());
    throw FileRefused("the key script " + path.string() + " " + error.what());
  }
}

std::filesystem::path shot_path(const std::filesystem::path& dir, std::size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04zu.png", number);
  return dir / name;
}

// Whether `name` is one this program gives a shot: 0001.png ... or final.png.
bool is_shot_name(const std::string& name) {
  if (name == "final.png") return true;
  const std::size_t digits = name.size() - std::min<std::size_t>(name.size(), 4);
  return name.ends_with(".png") && digits >= 4 &&
         std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(digits),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// No record may write over the script, under any name: it would be lost for good.
void refuse_writing_over(const Options& options, const FileIdentity& script) {
  const auto check = [&](const std::optional<std::filesystem::path>& path, const char* what) {
    if (path && is_same_file(*path, script)) {
      throw FileRefused(std::string(what) + " " + path->string() +
                        " would write over the key script");
    }
  };
  check(options.transcript, "the transcript");
  check(options.sound_log, "the sound log");
  if (!options.shots) return;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(*options.shots, error), end;
       !error && entry != end; entry.increment(error)) {
    if (is_shot_name(entry->path().filename().string()) && is_same_file(entry->path(), script)) {
      throw FileRefused("the shot " + entry->path().string() + " would write over the key script");
    }
  }
}

// No record may write the program's answers file, nor two records one file, under any
// names: the user's answers would be lost, or neither record whole. The shots already in
// their folder are compared in the order of their names, a link to nothing yet as a record.
void refuse_sharing(const Options& options) {
  RecordTargets targets;
  if (options.transcript)
    targets.add("the transcript " + options.transcript->string(), *options.transcript);
  if (options.sound_log)
    targets.add("the sound log " + options.sound_log->string(), *options.sound_log);
  if (options.shots) {
    std::vector<std::filesystem::path> shots;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(*options.shots, error), end;
         !error && entry != end; entry.increment(error)) {
      if (is_shot_name(entry->path().filename().string())) shots.push_back(entry->path());
    }
    std::sort(shots.begin(), shots.end());
    for (const auto& shot : shots) targets.add("the shot " + shot.string(), shot);
  }
  // Looked up once every record's file is there, as the program will look it up.
  const std::filesystem::path answers = FolderFiles().path_of(kAnswersFileName);
  if (const auto refused = targets.refusal(answers, answers.filename().string())) {
    throw FileRefused(*refused);
  }
}

// The records a replay writes, each line as it is made, so that memory stays flat however
// long the session. A record that cannot be written is told once, when it fails; the others
// are still written, and the exit status tells of it at the end.
class Records {
 public:
  explicit Records(const Options& options) {
    if (options.transcript) {
      transcript_.emplace(*options.transcript, kProgram,
                          "the transcript " + options.transcript->string());
    }
    if (options.sound_log) {
      sound_log_.emplace(*options.sound_log, kProgram,
                         "the sound log " + options.sound_log->string());
    }
  }
  // Hands the transcript and the sound log their lines as the host makes them.
  void stream(SimHostOptions& host) {
    if (transcript_) {
      host.transcript_out = [this](std::string_view line) { transcript_->write_line(line, false); };
    }
    if (sound_log_) {
      host.sound_log_out = [this](std::string_view line) { sound_log_->write_line(line, false); };
    }
  }
  void fail(const std::string& line) {
    std::cerr << kProgram << ": " << line << '\n';
    failed_ = true;
  }
  // The transcript's last line, the status; true when every record was written whole.
  bool finish(int status) {
    if (transcript_) {
      transcript_->write_line(session_log::end_line(status), false);
      if (!transcript_->close()) failed_ = true;
    }
    if (sound_log_ && !sound_log_->close()) failed_ = true;
    return !failed_;
  }

 private:
  static constexpr const char* kProgram = "vornak-replay";
  std::optional<RecordFile> transcript_;
  std::optional<RecordFile> sound_log_;
  bool failed_ = false;
};

int replay(const Options& options) {
  KeyScript script;
  TimeOfDay clock = options.clock.value_or(TimeOfDay{});
  if (options.keys) {
    const ScriptFile keys = read_keys(*options.keys);
    try {
      if (!options.clock) clock = script_clock(keys.text).value_or(clock);
      script = parse_key_script(keys.text);
    } catch (const ScriptError& error) {
      std::cerr << "vornak-replay: " << options.keys->string() << ": " << error.what() << '\n';
      return kBadUsage;
    }
    refuse_writing_over(options, keys.identity);
  }
  // The folder first, so that a record named as one of its shots is seen to be one.
  std::error_code no_folder;
  const bool had_folder = options.shots && std::filesystem::exists(*options.shots, no_folder);
  if (options.shots) std::filesystem::create_directories(*options.shots);
  try {
    refuse_sharing(options);
  } catch (const FileRefused&) {
    if (options.shots && !had_folder) std::filesystem::remove(*options.shots, no_folder);
    throw;
  }

  // Shots go straight to their files; none are kept, however long the session. After one
  // that cannot be written no more are tried: the folder would have a gap.
  Records records(options);
  bool shots_failed = false;
  const auto write_shot = [&](const std::filesystem::path& path, const Shot& shot) {
    if (shots_failed) return;
    try {
      write_png(path, shot);
    } catch (const std::runtime_error& error) {
      shots_failed = true;
      records.fail(error.what());
    }
  };
  SimHostOptions host_options;
  host_options.clock = clock;
  host_options.keep_shots = false;
  host_options.keep_logs = false;
  records.stream(host_options);
  SimHost host(std::move(script), std::move(host_options));
  if (options.shots) {
    host.set_shot_observer([&, dir = *options.shots](const Shot& shot, std::size_t number) {
      write_shot(shot_path(dir, number), shot);
    });
  }

  int status = run_program(host, TitleScreen);
  if (const auto ran_out = host.script_ran_out()) {
    std::cerr << "vornak-replay: the key script ran out while the program waits for a key (tick "
              << *ran_out / kSoundTickCycles << ")\n";
    status = kScriptRanOut;
  }

  if (options.shots && host.final_shot()) {
    write_shot(*options.shots / "final.png", *host.final_shot());
  }
  return records.finish(status) ? status : kCannotRecord;
}

}  // namespace

int main(int argc, char** argv) {
  prepare_process();
  Arguments arguments(argc, argv);
  try {
    const ReplayCommandLine command_line =
        parse_replay_command_line(arguments.argc(), arguments.argv());
    if (command_line.request == Request::Help) {
      std::cout << replay_help_text();
      return 0;
    }
    if (command_line.request == Request::Version) {
      std::cout << "vornak-replay " << kVersion << '\n';
      return 0;
    }
    Options options;
    apply_options(command_line, options);
    return replay(options);
  } catch (const UsageError& error) {
    std::cerr << "vornak-replay: " << error.what() << "\nTry 'vornak-replay --help'.\n";
    return kBadUsage;
  } catch (const FileRefused& refused) {
    std::cerr << "vornak-replay: " << refused.what() << '\n';
    return kBadUsage;
  } catch (const std::exception& error) {
    std::cerr << "vornak-replay: " << error.what() << '\n';
    return kCannotRecord;
  }
}
