// A real speech-dispatcher for one test, on a socket of its own, whose only voice writes
// each text it is given as a line of a file instead of sounding it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vornak::test {

class SpeechServer {
 public:
  // Starts the server and waits until it takes connections; started() says whether it did.
  SpeechServer();
  ~SpeechServer();
  SpeechServer(const SpeechServer&) = delete;
  SpeechServer& operator=(const SpeechServer&) = delete;

  // Whether the server is installed, and whether it started.
  static bool installed();
  bool started() const { return started_; }
  // What the server printed (for a failure's message).
  std::string output() const;
  // The value of SPEECHD_ADDRESS that reaches it.
  std::string address() const { return "unix_socket:" + socket_.string(); }
  // Stops the server where it is (it takes nothing and answers nothing), and lets it go on.
  void pause() const;
  void resume() const;
  // The texts said so far, in order (the module's own recoding aside).
  std::vector<std::string> said() const;
  // Waits until at least `count` texts were said or `limit` passed; returns what was said.
  std::vector<std::string> wait_for(std::size_t count, std::chrono::milliseconds limit) const;

 private:
  TempDir dir_;
  std::filesystem::path socket_, said_;
  pid_t pid_ = -1;
  bool started_ = false;
};

}  // namespace vornak::test
