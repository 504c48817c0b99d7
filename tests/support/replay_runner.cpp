/*
 * Starts a program as a child process, captures its output in files, and gathers what a replay run
 * leaves behind. run_replay writes the script, builds the command line and hands it to
 * run_process, which spawns the child and waits for its end before reading the captured streams.
 * The transcript, sound log and pictures are read after that, so the child is no longer writing
 * them.
 */
#include "support/replay_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "support/png_reader.h"

extern char** environ;

namespace vornak::test {
namespace {

std::vector<std::string> child_environment(const EnvChanges& changes) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  for (const auto& change : changes) {
    const auto eq = change.find('=');
    const std::string name = change.substr(0, eq);
    // The old entry goes whether the change sets or removes the name, so a set name stands once in
    // the list. The "=" in the match keeps a change to "A" from dropping "AB=1".
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name + "="); });
    if (eq != std::string::npos) env.push_back(change);
  }
  return env;
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                          const EnvChanges& env) {
  const TempDir capture;
  const auto out_path = capture / "stdout", err_path = capture / "stderr";
  std::vector<std::string> env_strings = child_environment(env);
  std::vector<char*> envp, args;
  // These pointers reach into env_strings and arg_strings, so neither list may change or go before
  // the spawn. Both arrays must end in a null pointer.
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_strings = argv;
  for (auto& a : arg_strings) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The child performs the actions in the order added, then executes the program, so a relative
  // argv[0] is looked up from `dir`.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t child = 0;
  const int error = posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot run " + argv[0] + " in " + dir.string() + ": " +
                             std::strerror(error));
  }
  int status = 0;
  // A signal can interrupt the wait while the child still runs; only other errors give up.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + argv[0]);
  }
  ProcessResult result;
  // An exit with 3 gives 3, and death by signal 11 gives 128 + 11 = 139.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

ReplayRun run_replay(const TempDir& dir, std::string_view script,
                     const std::vector<std::string>& extra_args, const EnvChanges& env) {
  dir.write_file("keys.txt", script);
  std::vector<std::string> argv = {VORNAK_REPLAY,    "--keys",      "keys.txt",
                                   "--shots",        "shots",       "--transcript",
                                   "transcript.txt", "--sound-log", "sound.txt"};
  argv.insert(argv.end(), extra_args.begin(), extra_args.end());
  ReplayRun run;
  run.process = run_process(argv, dir.path(), env);
  run.transcript = read_lines(dir / "transcript.txt");
  run.sound_log = read_lines(dir / "sound.txt");
  // Pictures are numbered from 1 without gaps, so the first number that yields no shot ends the
  // list.
  for (std::size_t n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "shots/%04zu.png", n);
    auto shot = read_shot_png(dir / name);
    if (!shot) break;
    run.shots.push_back(std::move(*shot));
  }
  if (auto final_shot = read_shot_png(dir / "shots/final.png"))
    run.final_shot = std::move(*final_shot);
  return run;
}

}  // namespace vornak::test
