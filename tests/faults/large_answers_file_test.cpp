// A huge answ.dat: the program reads only as far as the twelfth answer and keeps only the
// answers in memory, however long the file; an answer too long for the memory there is
// must not bring the program down either.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/process_usage.h"
#include "support/screen_text.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace vornak {
namespace {

namespace fs = std::filesystem;
using test::ChildOutcome;
using test::find_text;
using test::in_child;
using test::screen_dump;
using test::shot_at;
using test::TempDir;

constexpr off_t kHundredMegabytes = 100 * 1000 * 1000;
// Far less than the file: a reader that kept the file, or read all of it, shows above it.
constexpr long kAllowedGrowthKb = 16 * 1024;

std::string lines(int count) {
  std::string bytes;
  for (int k = 1; k <= count; ++k) bytes += "File " + std::to_string(k) + "\r\n";
  return bytes;
}

// `head`, then zeros up to 100 MB, written as a hole: no time, no disk.
void write_sparse_file(const fs::path& path, const std::string& head) {
  std::ofstream(path, std::ios::binary)
      .write(head.data(), static_cast<std::streamsize>(head.size()));
  ASSERT_EQ(::truncate(path.c_str(), kHundredMegabytes), 0);
}

test::SimRun run_in(const TempDir& dir, std::string_view script) {
  test::SimOptions options;
  options.directory = dir.path();
  return test::run_sim(script, options);
}

// "A" twice: the responses menu, then the answers file.
constexpr std::string_view kUseTheFile = "A\nA\n";
constexpr std::string_view kBallThenListThenEnd = "question\nN\nC\n0\n\nD\n\n";
constexpr std::string_view kKeyThenEnd = "x{NoEnter}\nD\n\n";

// The child's peak resident set for a run, minus that of the same run without a file.
long extra_peak_kb(const TempDir& dir, std::string_view script, std::string_view plain_script) {
  const auto run_returning_status = [](const TempDir& where, std::string_view keys) {
    return [&where, keys] {
      const test::SimRun run = run_in(where, keys);
      return run.script_exhausted ? 3 : run.status;
    };
  };
  TempDir empty;
  const ChildOutcome plain = in_child(run_returning_status(empty, plain_script));
  const ChildOutcome large = in_child(run_returning_status(dir, script));
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_EQ(large.exit_code, 0);
  return large.peak_rss_kb - plain.peak_rss_kb;
}

TEST(LargeAnswersFile, TwelveAnswersThenAHundredMegabytesAreReadOnlyToTheTwelfth) {
  TempDir dir;
  write_sparse_file(dir / "answ.dat", lines(12));
  const std::string script = std::string(kUseTheFile) + std::string(kBallThenListThenEnd);

  const auto read_before = test::bytes_read_so_far();
  const test::SimRun run = run_in(dir, script);
  const auto read_after = test::bytes_read_so_far();
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  const Shot& list = shot_at(run, "Which number would you like to change?");
  for (int k = 1; k <= 12; ++k) {
    EXPECT_TRUE(find_text(list, "File " + std::to_string(k))) << k << "\n" << screen_dump(list);
  }
  if (read_before && read_after) {
    EXPECT_LT(*read_after - *read_before, 1'000'000u) << "bytes read";
  }

  // No file: the same road through "A" ends in the message instead of the ball.
  const long extra =
      extra_peak_kb(dir, script, std::string(kUseTheFile) + std::string(kKeyThenEnd));
  EXPECT_LT(extra, kAllowedGrowthKb) << "KB more at the peak than without a file";
}

TEST(LargeAnswersFile, ElevenAnswersThenAHundredMegabytesOfNulsAreReadInLittleMemory) {
  TempDir dir;
  write_sparse_file(dir / "answ.dat", lines(11));
  const std::string script = std::string(kUseTheFile) + std::string(kKeyThenEnd);
  const test::SimRun run = run_in(dir, script);
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.script_exhausted);
  EXPECT_TRUE(find_text(shot_at(run, "KEY"), "Input past end of file"));
  EXPECT_LT(extra_peak_kb(dir, script, script), kAllowedGrowthKb)
      << "KB more at the peak than without a file";
}

// An answer of 64 MB where only about 32 MB more can be had: reading it runs out of
// memory. The program says "Out of memory" and goes on, as for any other file it cannot
// use.
TEST(LargeAnswersFile, AnAnswerLargerThanTheMemoryLeftDoesNotEndTheProgram) {
  if (test::kAddressSanitizer) GTEST_SKIP() << "no address space limit under ASan";
  TempDir dir;
  {
    std::ofstream out(dir / "answ.dat", std::ios::binary);
    out << lines(11);
    const std::string block(1 << 20, 'x');
    for (int n = 0; n < 64; ++n) out << block;
  }
  const ChildOutcome outcome = in_child([&] {
    if (!test::limit_address_space(32 << 20)) return 99;
    const test::SimRun run = run_in(dir, std::string(kUseTheFile) + std::string(kKeyThenEnd));
    if (run.script_exhausted) return 3;
    if (!find_text(shot_at(run, "KEY"), "Out of memory")) return 4;
    return run.status;
  });
  if (outcome.exit_code == 99) GTEST_SKIP() << "cannot limit the address space";
  EXPECT_EQ(outcome.signal, 0) << "the program died of signal " << outcome.signal;
  EXPECT_NE(outcome.exit_code, test::kChildThrew)
      << "an exception left the program (std::bad_alloc, in vornak itself std::terminate)";
  EXPECT_EQ(outcome.exit_code, 0) << "3: it did not go on to a key wait and the menus; "
                                     "4: the wait did not show \"Out of memory\"";
}

}  // namespace
}  // namespace vornak
