/*
 * Runs a private speech server as a child process and reads what it was asked to say from a file.
 * The constructor writes the configuration, spawns the server and polls for its socket; the
 * destructor ends it and waits for it. The configured voice appends each text to the file that
 * said and wait_for read, so the tests need no sound. Configuration, socket, pid file and output
 * share one scratch directory.
 */
#include "support/speech_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

extern char** environ;

namespace vornak::test {

namespace {

constexpr const char* kServer = "/usr/bin/speech-dispatcher";
constexpr const char* kModules = "/usr/lib/speech-dispatcher-modules";

}  // namespace

bool SpeechServer::installed() {
  // Asks for permission to execute, so a file that is present but not executable counts as not
  // installed.
  return ::access(kServer, X_OK) == 0;
}

SpeechServer::SpeechServer() : socket_(dir_ / "socket"), said_(dir_ / "said.txt") {
  // ALSA's null device: the module's audio opens and nothing sounds.
  dir_.write_file("conf/speechd.conf",
                  "AddModule \"record\" \"sd_generic\" \"record.conf\"\n"
                  "DefaultModule record\n"
                  "LanguageDefaultModule \"en\" \"record\"\n"
                  "AudioOutputMethod \"alsa\"\n"
                  "AudioALSADevice \"null\"\n");
  dir_.write_file("conf/modules/record.conf",
                  "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + said_.string() +
                      "\"\n"
                      "AddVoice \"en\" \"MALE1\" \"plain\"\n"
                      "GenericLanguage \"en\" \"english\" \"utf-8\"\n");
  // Without the server pid_ stays -1 and started_ false, so the other methods send no signals.
  if (!installed()) return;
  // Named strings, because argv holds pointers into them that must last until the spawn.
  const std::string conf = (dir_ / "conf").string(), socket = socket_.string(),
                    logs = dir_.path().string(), pid = (dir_ / "pid").string();
  // A pid file of its own: the default one is shared by every server of the user, and a
  // second server started beside this one (another test) could not lock it.
  const char* argv[] = {kServer,      "-s",         "-t",     "0",         "-C",
                        conf.c_str(), "-m",         kModules, "-S",        socket.c_str(),
                        "-L",         logs.c_str(), "-P",     pid.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (dir_ / "server.out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open of standard output, so that both streams end up in server.out.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int spawned =
      posix_spawn(&pid_, kServer, &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // A failed spawn leaves the pid unspecified, so it is set back to the value that means no
    // child.
    pid_ = -1;
    return;
  }
  // Well over what it takes even on a loaded machine; the test fails after that.
  for (int i = 0; i < 1200 && !started_; ++i) {
    // The socket's appearance counts as the start. 1200 tries 25 ms apart allow about 30 seconds.
    started_ = std::filesystem::exists(socket_);
    if (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

SpeechServer::~SpeechServer() {
  // To kill, 0 would mean the whole process group and -1 every process it may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Reaps the child, so that it has ended before dir_ is removed after this body.
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

// Call resume before the object is destroyed: a stopped process acts on SIGTERM only once it
// continues, and the destructor waits for its end.
void SpeechServer::pause() const {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void SpeechServer::resume() const {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

std::string SpeechServer::output() const {
  return read_file(dir_ / "server.out");
}

std::vector<std::string> SpeechServer::said() const {
  return read_lines(said_);
}

std::vector<std::string> SpeechServer::wait_for(std::size_t count,
                                                std::chrono::milliseconds limit) const {
  // A steady clock keeps the limit right when the system time is changed.
  const auto until = std::chrono::steady_clock::now() + limit;
  std::vector<std::string> lines = said();
  while (lines.size() < count && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    lines = said();
  }
  // May hold fewer than `count` lines when time ran out, or more when several arrived together.
  return lines;
}

}  // namespace vornak::test
