// Running the real vornak-replay binary (or any program) in a scratch directory. Use it
// when the binary itself is under test (its options, files and exit statuses); sim_run.h
// runs the same program in process, faster.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/shot.h"
#include "support/temp_dir.h"

namespace vornak::test {

struct ProcessResult {
  int status = -1;  // exit status; 128 + signal number when killed by a signal
  std::string out, err;
};

// Environment changes for a child: "NAME=VALUE" sets, "NAME" alone removes.
using EnvChanges = std::vector<std::string>;

// Runs argv[0] (a path) with the arguments, in `dir`, stdin from /dev/null.
ProcessResult run_process(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                          const EnvChanges& env = {});

struct ReplayRun {
  ProcessResult process;
  std::vector<std::string> transcript;  // including the last "END STATUS" line
  std::vector<std::string> sound_log;
  std::vector<Shot> shots;         // DIR/0001.png ... read back
  std::optional<Shot> final_shot;  // DIR/final.png
};

// Writes `script` to keys.txt in `dir` and runs vornak-replay there with --keys, --shots,
// --transcript and --sound-log (files keys.txt, shots/, transcript.txt, sound.txt), then
// `extra_args`; reads back what it wrote.
ReplayRun run_replay(const TempDir& dir, std::string_view script,
                     const std::vector<std::string>& extra_args = {}, const EnvChanges& env = {});

}  // namespace vornak::test
