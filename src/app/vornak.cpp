// vornak: the program in a window of its own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/settings_store.h"
#include "app/version.h"
#include "host/common/key_script.h"
#include "host/common/record_targets.h"
#include "host/common/script_file.h"
#include "host/sdl/sdl_host.h"
#include "host/system/arguments.h"
#include "host/system/folder_files.h"
#include "host/system/process_start.h"
#include "host/system/user_folders.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"
#include "screens/responses/answers_file.h"

namespace {

using namespace vornak;

constexpr int kCannotStart = 1;
constexpr int kRecordingLost = SdlHost::kRecordingLost;
constexpr int kBadUsage = 2;

// A session file that cannot be used: one line says which and why, with no hint at the
// options, since they were right.
struct FileRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The files the session options name, checked before any window opens. The script to play
// is read and parsed here, once, and handed to the window as its packed lines.
void check_session_files(SdlHostOptions& options) {
  std::optional<FileIdentity> played;
  if (options.play) {
    const std::string name = "'" + options.play->string() + "'";
    ScriptFile script;
    try {
      script = read_script_file(*options.play);
    } catch (const ScriptFileError& error) {
      if (!error.opened()) {
        throw UsageError("cannot read the key script " + name + ": " + error.what());
      }
      throw FileRefused("the key script " + name + " " + error.what());
    }
    try {
      options.played_keys = parse_key_script(script.text);
    } catch (const ScriptError& error) {
      throw UsageError("the key script " + name + ", " + error.what());
    }
    options.played_clock = script_clock(script.text);
    played = script.identity;
  }
  const auto trace = SdlHost::trace_path(std::getenv("VORNAK_TRACE"));
  if (trace && played && is_same_file(*trace, *played)) {
    throw FileRefused("the trace '" + trace->string() + "' would write over the key script played");
  }
  if (options.record && played && is_same_file(*options.record, *played)) {
    throw FileRefused("the recording '" + options.record->string() +
                      "' would write over the key script played");
  }
  // Neither record may write the answers file, under any name: the user's answers would be
  // lost. The recording and the trace in one file would leave neither whole.
  {
    RecordTargets targets;
    if (options.record)
      targets.add("the recording '" + options.record->string() + "'", *options.record);
    if (trace) targets.add("the trace '" + trace->string() + "'", *trace);
    // Looked up once every record's file is there, as the program will look it up.
    const std::filesystem::path answers = FolderFiles().path_of(kAnswersFileName);
    if (const auto refused = targets.refusal(answers, "'" + answers.filename().string() + "'")) {
      throw FileRefused(*refused);
    }
  }
  if (options.record) {
    const std::string name = "'" + options.record->string() + "'";
    // Opened for appending, so a file that is there is not emptied before the window opens;
    // one made only to try is taken away again.
    std::error_code error;
    const bool there = std::filesystem::exists(*options.record, error);
    const bool writable = std::ofstream(*options.record, std::ios::binary | std::ios::app).good();
    if (!there) {
      // Through a link to nothing, the file made is the link's target: the link stays.
      const std::filesystem::path made = std::filesystem::canonical(*options.record, error);
      if (!error) std::filesystem::remove(made, error);
    }
    if (!writable) throw UsageError("cannot write the recording " + name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  prepare_process();
  Arguments arguments(argc, argv);
  const auto report = [](const std::string& line) {
    std::fprintf(stderr, "vornak: %s\n", line.c_str());
  };

  SdlHostOptions options;
  std::optional<SettingsStore> settings;
  try {
    const CommandLine command_line = parse_command_line(arguments.argc(), arguments.argv());
    if (command_line.request == Request::Help) {
      std::fputs(help_text().c_str(), stdout);
      return 0;
    }
    if (command_line.request == Request::Version) {
      std::printf("vornak %s\n", kVersion);
      return 0;
    }
    settings.emplace(user_settings_file(), report);
    put_settings(settings->settings(), options);
    apply(command_line, options);
    check_session_files(options);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "vornak: %s\nTry 'vornak --help'.\n", error.what());
    return kBadUsage;
  } catch (const FileRefused& refused) {
    report(refused.what());
    return kBadUsage;
  }
  settings->started(options);
  options.changed = [&settings](const SdlHostOptions& now) { settings->changed(now); };

  std::optional<SdlHost> host;
  try {
    host.emplace(std::move(options));
  } catch (const SdlUnavailable& e) {
    report(e.what());
    return kCannotStart;
  }
  const int status = run_program(*host, TitleScreen);
  // The program's own end, but what the user asked to keep is not all there.
  return host->close_records() ? status : kRecordingLost;
}
