// vornak: the program in a window of its own.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/settings_store.h"
#include "app/version.h"
#include "host/common/key_script.h"
#include "host/sdl/sdl_host.h"
#include "program/program_end.h"
#include "program/run_program.h"
#include "screens/frame_screens.h"

namespace {

using namespace vornak;

constexpr int kCannotStart = 1;
constexpr int kBadUsage = 2;

// The files the session options name, checked before any window opens.
void check_session_files(const SdlHostOptions& options) {
  if (options.play) {
    std::ifstream in(*options.play, std::ios::binary);
    if (!in) throw UsageError("cannot read the key script '" + options.play->string() + "'");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      parse_key_script(text);
    } catch (const ScriptError& error) {
      throw UsageError("the key script '" + options.play->string() + "', " + error.what());
    }
  }
  if (options.record) {
    // Opened for appending, so a file that is there is not emptied before the window opens;
    // one made only to try is taken away again.
    std::error_code error;
    const bool there = std::filesystem::exists(*options.record, error);
    const bool writable = std::ofstream(*options.record, std::ios::binary | std::ios::app).good();
    if (!there) std::filesystem::remove(*options.record, error);
    if (!writable) {
      throw UsageError("cannot write the recording '" + options.record->string() + "'");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit must fail a save with a message, not kill the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const auto report = [](const std::string& line) {
    std::fprintf(stderr, "vornak: %s\n", line.c_str());
  };

  SdlHostOptions options;
  std::optional<SettingsStore> settings;
  try {
    const CommandLine command_line = parse_command_line(argc, argv);
    if (command_line.action == CommandLine::Action::Help) {
      std::fputs(help_text().c_str(), stdout);
      return 0;
    }
    if (command_line.action == CommandLine::Action::Version) {
      std::printf("vornak %s\n", kVersion);
      return 0;
    }
    settings.emplace(settings_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")), report);
    put_settings(settings->settings(), options);
    apply(command_line, options);
    check_session_files(options);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "vornak: %s\nTry 'vornak --help'.\n", error.what());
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
  return run_program(*host, TitleScreen);
}
