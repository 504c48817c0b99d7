// The voice through a real speech-dispatcher: every text reaches it, in order, without the
// caller waiting, the last one too when the program ends right after it; with no server to
// reach, one line on stderr and silence.
#include "host/speech/speechd_voice.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/speech_server.h"
#include "support/temp_dir.h"
#include "support/unix_socket.h"

namespace vornak {
namespace {

using namespace std::chrono_literals;

// Waits until the voice knows whether it can speak.
SpeechdVoice::State settled(const SpeechdVoice& voice) {
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (voice.state() == SpeechdVoice::State::Connecting &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(10ms);
  }
  return voice.state();
}

TEST(SpeechdVoice, EveryTextReachesTheServerInOrder) {
  if (!test::SpeechServer::installed()) GTEST_SKIP() << "speech-dispatcher is not installed";
  test::SpeechServer server;
  ASSERT_TRUE(server.started()) << server.output();
  test::ScopedEnv address("SPEECHD_ADDRESS", server.address().c_str());
  SpeechdVoice voice;
  voice.say("Enter Selection");
  voice.say("");  // says nothing
  voice.say("what do you want to ask the Vornak");
  voice.say("will it rain");
  EXPECT_EQ(settled(voice), SpeechdVoice::State::Speaking);
  EXPECT_EQ(server.wait_for(3, 10s),
            (std::vector<std::string>{"Enter Selection", "what do you want to ask the Vornak",
                                      "will it rain"}));
}

TEST(SpeechdVoice, TheLastTextReachesTheServerWhenTheProgramEndsRightAfterIt) {
  // The program's end, in a process of its own: the last line is said, the voice goes and the
  // process ends at once. The server is held still meanwhile, as a loaded machine may hold
  // it, so the text is on its way when the voice goes, not yet taken; then it answers.
  if (!test::SpeechServer::installed()) GTEST_SKIP() << "speech-dispatcher is not installed";
  test::SpeechServer server;
  ASSERT_TRUE(server.started()) << server.output();
  test::ScopedEnv address("SPEECHD_ADDRESS", server.address().c_str());
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    {
      SpeechdVoice voice;
      voice.say("will it rain");
      if (settled(voice) != SpeechdVoice::State::Speaking) ::_exit(2);
      server.pause();
      voice.say("zz");
      std::this_thread::sleep_for(200ms);  // the speaking thread has sent it and waits
      std::thread([&server] {
        std::this_thread::sleep_for(100ms);
        server.resume();
      }).detach();
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
  }
  server.resume();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(server.wait_for(2, 10s), (std::vector<std::string>{"will it rain", "zz"}));
}

TEST(SpeechdVoice, WithoutAServerOneLineOnStderrAndSilence) {
  test::TempDir dir;
  const std::string nowhere = "unix_socket:" + (dir / "no-server").string();
  test::ScopedEnv address("SPEECHD_ADDRESS", nowhere.c_str());
  test::ScopedEnv no_spawning("SPEECHD_CMD", "/bin/false");  // no server of the machine's own
  testing::internal::CaptureStderr();
  {
    SpeechdVoice voice;
    for (int i = 0; i < 100; ++i) voice.say("refused");
    EXPECT_EQ(settled(voice), SpeechdVoice::State::Silent);
  }
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(error.starts_with("vornak: no speech: Error: Can't connect")) << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

TEST(SpeechdVoice, AServerThatNeverAnswersHoldsNothingUp) {
  // A socket that takes the connection and never replies: the speaking thread waits for
  // ever, and neither saying nor letting the voice go may wait with it.
  test::TempDir dir;
  const std::string path = (dir / "silent").string();
  const test::UnixSocket listener(path);
  const std::string there = "unix_socket:" + path;
  test::ScopedEnv address("SPEECHD_ADDRESS", there.c_str());
  test::ScopedEnv no_spawning("SPEECHD_CMD", "/bin/false");
  {
    SpeechdVoice voice;
    for (int i = 0; i < 1000; ++i) voice.say("what do you want to ask the Vornak");
    EXPECT_EQ(voice.state(), SpeechdVoice::State::Connecting);
  }
}

}  // namespace
}  // namespace vornak
