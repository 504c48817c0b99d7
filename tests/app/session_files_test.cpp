// The session files of both programs, run as the user runs them: vornak --play/--record and
// vornak-replay --keys/--transcript/--sound-log/--shots. A script that cannot be read is
// refused with one line and status 2 before anything starts, never a hang, an abort or
// memory without end; no record writes over the script; a record that cannot be written
// is told once and ends the run with status 1, the other records still written.
//
// vornak runs without a display here: a file it refuses gives status 2 and its line, a file
// it takes gets as far as the display (status 1), so a refusal is seen to come before any
// window. What needs the window (a pipe typed in it, a recording onto a full disk) is in
// tests/real/session_files_test.sh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/bounded_process.h"
#include "support/temp_dir.h"
#include "support/unix_socket.h"

namespace vornak {
namespace {

using namespace std::chrono_literals;
using test::BoundedResult;
using test::Bounds;
using test::TempDir;

// Neither the settings nor a display of whoever runs the tests.
Bounds headless(const TempDir& dir) {
  Bounds bounds;
  bounds.time = 30s;
  bounds.env = {"DISPLAY",
                "WAYLAND_DISPLAY",
                "SDL_VIDEODRIVER",
                "HOME=" + dir.path().string(),
                "XDG_CONFIG_HOME=" + (dir / "config").string(),
                "SDL_AUDIODRIVER=none"};
  return bounds;
}

std::string describe(const BoundedResult& run) {
  return "status " + std::to_string(run.status) + (run.timed_out ? " (killed: it hung)" : "") +
         ", stderr: " + run.err;
}

// --- A script that cannot be read ------------------------------------------------------

struct ScriptKind {
  const char* name;
  // Makes the script's path in `dir` (relative to it, or absolute); may keep something alive.
  std::function<std::string(const TempDir& dir, std::shared_ptr<void>& keep)> make;
  const char* cause;
};

const ScriptKind kUnreadable[] = {
    {"Directory",
     [](const TempDir& dir, auto&) {
       std::filesystem::create_directory(dir / "folder");
       return std::string("folder");
     },
     "is a directory"},
    {"DevZero", [](const TempDir&, auto&) { return std::string("/dev/zero"); },
     "is a device, not a file"},
    {"FifoWithoutWriter",
     [](const TempDir& dir, auto&) {
       if (::mkfifo((dir / "fifo").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
       return std::string("fifo");
     },
     "gave nothing to read within 5 seconds"},
    {"Socket",
     [](const TempDir& dir, std::shared_ptr<void>& keep) {
       keep = std::make_shared<test::UnixSocket>(dir / "socket");
       return std::string("socket");
     },
     "is a socket, not a file"},
    {"Over16MB",
     [](const TempDir& dir, auto&) {
       dir.write_file("big.keys", "x\n");
       std::filesystem::resize_file(dir / "big.keys", (std::uintmax_t{16} << 20) + 1);
       return std::string("big.keys");
     },
     "is larger than 16 MB"},
};

struct Program {
  const char* name;
  const char* binary;
  const char* option;
  const char* quote;  // how its messages quote a file's name
};

const Program kPrograms[] = {
    {"Vornak", VORNAK_BINARY, "--play", "'"},
    {"Replay", VORNAK_REPLAY, "--keys", ""},
};

// Each case's name in CTest's list, instead of its bytes.
void PrintTo(const ScriptKind& kind, std::ostream* out) {
  *out << kind.name;
}
void PrintTo(const Program& program, std::ostream* out) {
  *out << program.name;
}

class UnreadableScript : public testing::TestWithParam<std::tuple<Program, ScriptKind>> {};

TEST_P(UnreadableScript, IsRefusedWithOneLineAndStatus2BeforeAnythingStarts) {
  const auto& [program, kind] = GetParam();
  const TempDir dir;
  std::shared_ptr<void> keep;
  const std::string script = kind.make(dir, keep);
  std::vector<std::string> argv = {program.binary, program.option, script};
  if (program.binary == std::string(VORNAK_REPLAY)) {
    argv.insert(argv.end(), {"--transcript", "transcript.txt"});
  }
  const BoundedResult run = test::run_bounded(argv, dir.path(), headless(dir));
  EXPECT_FALSE(run.timed_out) << describe(run);
  EXPECT_EQ(run.status, 2) << describe(run);
  const std::string name =
      std::string(program.binary).substr(std::string(program.binary).rfind('/') + 1);
  EXPECT_EQ(run.err, name + ": the key script " + program.quote + script + program.quote + " " +
                         kind.cause + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "transcript.txt")) << "something ran";
}

INSTANTIATE_TEST_SUITE_P(FileKinds, UnreadableScript,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kUnreadable)),
                         [](const testing::TestParamInfo<UnreadableScript::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

// A pipe is read once, to its end: the replay gets every line of it.
TEST(SessionFiles, TheReplayReadsAPipeAsItsScript) {
  const TempDir dir;
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  const std::string script = "A\nD\n";  // the responses menu, then back to the main menu
  ASSERT_EQ(::write(ends[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  ::close(ends[1]);
  Bounds bounds = headless(dir);
  bounds.inherited_fd = ends[0];
  const BoundedResult run = test::run_bounded(
      {VORNAK_REPLAY, "--keys", "/dev/fd/" + std::to_string(ends[0]), "--transcript", "t.txt"},
      dir.path(), bounds);
  ::close(ends[0]);
  EXPECT_EQ(run.status, 3) << describe(run);  // ran out at the main menu once more
  const std::vector<std::string> transcript = test::read_lines(dir / "t.txt");
  ASSERT_EQ(transcript.size(), 4u) << describe(run);
  EXPECT_TRUE(transcript[0].ends_with("Enter Selection")) << transcript[0];
  EXPECT_TRUE(transcript[2].ends_with("Enter Selection")) << transcript[2];
  EXPECT_EQ(transcript[3], "END 3");
}

// --- A record that would write over the script ------------------------------------------

struct Alias {
  const char* name;
  // Gives the script keys.txt another name in `dir` (or none: the name itself).
  std::function<std::string(const TempDir& dir)> make;
};

const Alias kAliases[] = {
    {"SameName", [](const TempDir&) { return std::string("keys.txt"); }},
    {"OtherSpelling", [](const TempDir&) { return std::string("./sub/../keys.txt"); }},
    {"HardLink",
     [](const TempDir& dir) {
       std::filesystem::create_hard_link(dir / "keys.txt", dir / "hard.txt");
       return std::string("hard.txt");
     }},
    {"SymbolicLink",
     [](const TempDir& dir) {
       std::filesystem::create_symlink(dir / "keys.txt", dir / "soft.txt");
       return std::string("soft.txt");
     }},
};

struct Writer {
  const char* name;
  // The command line writing to `target`, and the line vornak says.
  std::function<std::vector<std::string>(const TempDir& dir, const std::string& target)> args;
  std::function<std::string(const std::string& target)> message;
};

const Writer kWriters[] = {
    {"Record",
     [](const TempDir&, const std::string& target) {
       return std::vector<std::string>{VORNAK_BINARY, "--record", target, "--play", "keys.txt"};
     },
     [](const std::string& target) {
       return "vornak: the recording '" + target + "' would write over the key script played\n";
     }},
    {"Transcript",
     [](const TempDir&, const std::string& target) {
       return std::vector<std::string>{VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", target};
     },
     [](const std::string& target) {
       return "vornak-replay: the transcript " + target + " would write over the key script\n";
     }},
    {"SoundLog",
     [](const TempDir&, const std::string& target) {
       return std::vector<std::string>{VORNAK_REPLAY, "--keys",       "keys.txt", "--sound-log",
                                       target,        "--transcript", "t.txt"};
     },
     [](const std::string& target) {
       return "vornak-replay: the sound log " + target + " would write over the key script\n";
     }},
    // The shot of the second wait, as a link to the script.
    {"Shot",
     [](const TempDir& dir, const std::string& target) {
       std::filesystem::create_directory(dir / "shots");
       std::filesystem::create_symlink(std::filesystem::absolute(dir / target),
                                       dir / "shots/0002.png");
       return std::vector<std::string>{VORNAK_REPLAY, "--keys",       "keys.txt", "--shots",
                                       "shots",       "--transcript", "t.txt"};
     },
     [](const std::string&) {
       return std::string(
           "vornak-replay: the shot shots/0002.png would write over the key script\n");
     }},
    {"FinalShot",
     [](const TempDir& dir, const std::string& target) {
       std::filesystem::create_directory(dir / "shots");
       std::filesystem::create_hard_link(dir / target, dir / "shots/final.png");
       return std::vector<std::string>{VORNAK_REPLAY, "--keys",       "keys.txt", "--shots",
                                       "shots",       "--transcript", "t.txt"};
     },
     [](const std::string&) {
       return std::string(
           "vornak-replay: the shot shots/final.png would write over the key script\n");
     }},
};

void PrintTo(const Alias& alias, std::ostream* out) {
  *out << alias.name;
}
void PrintTo(const Writer& writer, std::ostream* out) {
  *out << writer.name;
}

class RecordOverScript : public testing::TestWithParam<std::tuple<Writer, Alias>> {};

TEST_P(RecordOverScript, IsRefusedWithOneLineAndTheScriptStaysAsItWas) {
  const auto& [writer, alias] = GetParam();
  const TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  const std::string script = "A\nD\nx\n";
  dir.write_file("keys.txt", script);
  const std::string target = alias.make(dir);
  const BoundedResult run = test::run_bounded(writer.args(dir, target), dir.path(), headless(dir));
  EXPECT_EQ(run.status, 2) << describe(run);
  EXPECT_EQ(run.err, writer.message(target));
  EXPECT_EQ(test::read_file(dir / "keys.txt"), script) << "the script was written over";
  EXPECT_FALSE(std::filesystem::exists(dir / "t.txt")) << "something ran";
}

INSTANTIATE_TEST_SUITE_P(Names, RecordOverScript,
                         testing::Combine(testing::ValuesIn(kWriters), testing::ValuesIn(kAliases)),
                         [](const testing::TestParamInfo<RecordOverScript::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

// --- Two records in one file -----------------------------------------------------------

// Every name under `dir`, links as names, sorted.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    names.push_back(entry.path().lexically_relative(dir).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The bytes of every plain file under `dir` (links not followed), by name.
std::map<std::string, std::string> contents_in(const std::filesystem::path& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    contents[entry.path().lexically_relative(dir).string()] = test::read_file(entry.path());
  }
  return contents;
}

// The names of the files in `before` that are not there with the same bytes any more.
std::vector<std::string> written_over(const std::map<std::string, std::string>& before,
                                      const std::filesystem::path& dir) {
  const auto after = contents_in(dir);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : before) {
    const auto now = after.find(name);
    if (now == after.end() || now->second != bytes) names.push_back(name);
  }
  return names;
}

// A good answers file, its twelve answers as the program saves them.
const std::string kAnswers =
    "Yes\r\nNo\r\nMaybe\r\n\"Ask again, later\"\r\nNever\r\nSoon\r\nYes\r\nNo\r\n"
    "Perhaps\r\nToday\r\nTomorrow\r\nNot now\r\n";

// Records that would write one file under whatever names, or the program's answers file,
// are refused before anything runs, and nothing is left of the try; a device takes any
// number of them.
TEST(SessionFiles, TwoRecordsInOneFileAreRefusedWithOneLineBeforeAnythingRuns) {
  struct Case {
    const char* name;
    std::function<void(const TempDir& dir)> make;  // files there before the run
    std::vector<std::string> argv;
    std::string trace;    // vornak's VORNAK_TRACE
    std::string message;  // empty: not refused
  };
  const auto link = [](const char* target, const char* name) {
    return [=](const TempDir& dir) {
      std::filesystem::create_directories((dir / name).parent_path());
      std::filesystem::create_symlink(target, dir / name);
    };
  };
  const auto nothing = [](const TempDir&) {};
  // The user's answers file, under `name`, with links to it: {link, target} pairs.
  const auto answers = [](const char* name,
                          std::vector<std::pair<const char*, const char*>> links) {
    return [=](const TempDir& dir) {
      dir.write_file(name, kAnswers);
      for (const auto& [link, target] : links) {
        std::filesystem::create_directories((dir / link).parent_path());
        std::filesystem::create_symlink(target, dir / link);
      }
    };
  };
  const std::vector<Case> cases = {
      {"the same name",
       nothing,
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "r.txt", "--sound-log", "r.txt"},
       "",
       "vornak-replay: the transcript r.txt and the sound log r.txt name the same file\n"},
      {"another spelling",
       nothing,
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "r.txt", "--sound-log",
        "./sub/../r.txt"},
       "",
       "vornak-replay: the transcript r.txt and the sound log ./sub/../r.txt name the same "
       "file\n"},
      {"a hard link",
       [](const TempDir& dir) {
         dir.write_file("r.txt", "kept\n");
         std::filesystem::create_hard_link(dir / "r.txt", dir / "hard.txt");
       },
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "r.txt", "--sound-log", "hard.txt"},
       "",
       "vornak-replay: the transcript r.txt and the sound log hard.txt name the same file\n"},
      {"a link to nothing yet",
       link("r.txt", "soft.txt"),
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "soft.txt", "--sound-log", "r.txt"},
       "",
       "vornak-replay: the transcript soft.txt and the sound log r.txt name the same file\n"},
      {"a record named as a shot",
       nothing,
       {VORNAK_REPLAY, "--keys", "keys.txt", "--shots", "shots", "--transcript", "shots/0001.png"},
       "",
       "vornak-replay: the transcript shots/0001.png and the shot shots/0001.png name the same "
       "file\n"},
      {"a shot linked to a record",
       [](const TempDir& dir) {
         std::filesystem::create_directory(dir / "shots");
         std::filesystem::create_symlink("../s.txt", dir / "shots/final.png");
       },
       {VORNAK_REPLAY, "--keys", "keys.txt", "--shots", "shots", "--sound-log", "s.txt"},
       "",
       "vornak-replay: the sound log s.txt and the shot shots/final.png name the same file\n"},
      {"two shots in one file",
       [](const TempDir& dir) {
         std::filesystem::create_directory(dir / "shots");
         dir.write_file("shots/0002.png", "kept\n");
         std::filesystem::create_hard_link(dir / "shots/0002.png", dir / "shots/0001.png");
       },
       {VORNAK_REPLAY, "--keys", "keys.txt", "--shots", "shots"},
       "",
       "vornak-replay: the shot shots/0001.png and the shot shots/0002.png name the same file\n"},
      {"the recording and the trace",
       link("r.keys", "soft.keys"),
       {VORNAK_BINARY, "--record", "r.keys", "--play", "keys.txt"},
       "soft.keys",
       "vornak: the recording 'r.keys' and the trace 'soft.keys' name the same file\n"},
      {"the trace and the script played",
       nothing,
       {VORNAK_BINARY, "--play", "keys.txt"},
       "./keys.txt",
       "vornak: the trace './keys.txt' would write over the key script played\n"},
      {"the transcript as the answers file",
       answers("answ.dat", {}),
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "answ.dat"},
       "",
       "vornak-replay: the transcript answ.dat would write over the answers file answ.dat\n"},
      {"the sound log as a hard link to the answers file",
       [&](const TempDir& dir) {
         answers("answ.dat", {})(dir);
         std::filesystem::create_hard_link(dir / "answ.dat", dir / "sub/a.txt");
       },
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "t.txt", "--sound-log", "sub/a.txt"},
       "",
       "vornak-replay: the sound log sub/a.txt would write over the answers file answ.dat\n"},
      {"a shot linked to the answers file",
       answers("answ.dat", {{"shots/0001.png", "../answ.dat"}}),
       {VORNAK_REPLAY, "--keys", "keys.txt", "--shots", "shots"},
       "",
       "vornak-replay: the shot shots/0001.png would write over the answers file answ.dat\n"},
      {"the answers file in other letters",
       answers("ANSW.DAT", {}),
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "ANSW.DAT"},
       "",
       "vornak-replay: the transcript ANSW.DAT would write over the answers file ANSW.DAT\n"},
      {"the answers file not there yet",
       nothing,
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "./sub/../answ.dat"},
       "",
       "vornak-replay: the transcript ./sub/../answ.dat would write over the answers file "
       "answ.dat\n"},
      {"the answers file not there yet, in other letters",
       nothing,
       {VORNAK_REPLAY, "--keys", "keys.txt", "--sound-log", "Answ.Dat"},
       "",
       "vornak-replay: the sound log Answ.Dat would write over the answers file Answ.Dat\n"},
      {"a shot linked to the answers file not there yet",
       link("../answ.dat", "shots/final.png"),
       {VORNAK_REPLAY, "--keys", "keys.txt", "--shots", "shots", "--transcript", "t.txt"},
       "",
       "vornak-replay: the shot shots/final.png would write over the answers file answ.dat\n"},
      {"the recording as the answers file",
       answers("answ.dat", {}),
       {VORNAK_BINARY, "--record", "./answ.dat", "--play", "keys.txt"},
       "",
       "vornak: the recording './answ.dat' would write over the answers file 'answ.dat'\n"},
      {"the recording linked to the answers file not there yet",
       link("answ.dat", "soft.keys"),
       {VORNAK_BINARY, "--record", "soft.keys"},
       "",
       "vornak: the recording 'soft.keys' would write over the answers file 'answ.dat'\n"},
      {"the trace linked to the answers file",
       answers("answ.dat", {{"t.trace", "answ.dat"}}),
       {VORNAK_BINARY},
       "t.trace",
       "vornak: the trace 't.trace' would write over the answers file 'answ.dat'\n"},
      // The program reads and saves the answers file of the folder it runs in, no other.
      {"an answers file of another folder",
       answers("sub/answ.dat", {}),
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "sub/answ.dat"},
       "",
       ""},
      // What is no regular file is not compared: records thrown away are not refused.
      {"a device",
       nothing,
       {VORNAK_REPLAY, "--keys", "keys.txt", "--transcript", "/dev/null", "--sound-log",
        "/dev/null"},
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    const std::string script = "A\nD\n\n";  // to the end: the program's own status, 0
    dir.write_file("keys.txt", script);
    c.make(dir);
    const auto before = names_in(dir.path());
    const auto contents_before = contents_in(dir.path());
    Bounds bounds = headless(dir);
    if (!c.trace.empty()) bounds.env.push_back("VORNAK_TRACE=" + c.trace);
    const BoundedResult run = test::run_bounded(c.argv, dir.path(), bounds);
    if (c.message.empty()) {
      EXPECT_EQ(run.status, 0) << describe(run);
      continue;
    }
    EXPECT_EQ(run.status, 2) << describe(run);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(names_in(dir.path()), before) << "files were made or taken away";
    EXPECT_EQ(written_over(contents_before, dir.path()), std::vector<std::string>{});
    EXPECT_EQ(test::read_file(dir / "keys.txt"), script);
    if (std::filesystem::exists(dir / "hard.txt")) {
      EXPECT_TRUE(test::read_file(dir / "hard.txt") == "kept\n") << "hard.txt was written over";
    }
    if (std::filesystem::exists(dir / "shots/0002.png")) {
      EXPECT_TRUE(test::read_file(dir / "shots/0002.png") == "kept\n")
          << "0002.png was written over";
    }
  }
}

// vornak tries the recording's file before the window opens; through a link to nothing it
// takes away the file it made, not the user's link.
TEST(SessionFiles, TheRecordingTriedThroughALinkToNothingLeavesTheLinkAsItWas) {
  const TempDir dir;
  std::filesystem::create_symlink("r.keys", dir / "soft.keys");
  const BoundedResult run =
      test::run_bounded({VORNAK_BINARY, "--record", "soft.keys"}, dir.path(), headless(dir));
  EXPECT_EQ(run.status, 1) << describe(run);  // as far as the display
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "soft.keys")) << "the link was taken away";
  EXPECT_FALSE(std::filesystem::exists(dir / "r.keys")) << "the file made to try was left";
}

// --- A record that cannot be written ---------------------------------------------------

TEST(SessionFiles, AReplayRecordThatCannotBeWrittenIsToldOnceAndTheOthersAreWritten) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // after --keys keys.txt
    std::string shot_on_full_disk;  // a shot whose name leads to /dev/full
    std::string message;
  };
  const std::vector<Case> cases = {
      {"transcript",
       {"--transcript", "/dev/full", "--sound-log", "sound.txt", "--shots", "shots"},
       "",
       "vornak-replay: cannot write the transcript /dev/full: No space left on device\n"},
      {"sound log",
       {"--transcript", "t.txt", "--sound-log", "/dev/full", "--shots", "shots"},
       "",
       "vornak-replay: cannot write the sound log /dev/full: No space left on device\n"},
      {"first shot",
       {"--transcript", "t.txt", "--sound-log", "sound.txt", "--shots", "shots"},
       "0001.png",
       "vornak-replay: cannot write shots/0001.png: No space left on device\n"},
      {"final shot",
       {"--transcript", "t.txt", "--sound-log", "sound.txt", "--shots", "shots"},
       "final.png",
       "vornak-replay: cannot write shots/final.png: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    // The responses menu, back to the main menu, an empty reply there: the end.
    dir.write_file("keys.txt", "A\nD\n\n");
    std::filesystem::create_directory(dir / "shots");
    if (!c.shot_on_full_disk.empty()) {
      std::filesystem::create_symlink("/dev/full", dir / "shots" / c.shot_on_full_disk);
    }
    std::vector<std::string> argv = {VORNAK_REPLAY, "--keys", "keys.txt"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const BoundedResult run = test::run_bounded(argv, dir.path(), headless(dir));
    EXPECT_EQ(run.status, 1) << describe(run);
    EXPECT_EQ(run.err, c.message);
    // The records that could be written are whole; after a shot that failed none is tried.
    if (c.args[1] == "t.txt") {
      const auto transcript = test::read_lines(dir / "t.txt");
      ASSERT_EQ(transcript.size(), 4u);
      EXPECT_EQ(transcript.back(), "END 0");
    }
    if (c.args[3] == "sound.txt") {
      EXPECT_FALSE(test::read_lines(dir / "sound.txt").empty());
    }
    const bool shots_whole = c.shot_on_full_disk.empty();
    const bool all_but_final = c.shot_on_full_disk == "final.png";
    EXPECT_EQ(std::filesystem::exists(dir / "shots/0003.png"), shots_whole || all_but_final);
    EXPECT_EQ(std::filesystem::is_regular_file(dir / "shots/final.png"), shots_whole);
    EXPECT_FALSE(std::filesystem::exists(dir / "shots/0002.png") && !shots_whole && !all_but_final)
        << "shots went on after one that failed";
  }
}

}  // namespace
}  // namespace vornak
