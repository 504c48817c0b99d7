// The answer table and the classic answers.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "flow/screens.h"
#include "support/classic_answers.h"
#include "support/screen_bench.h"

namespace vornak {
namespace {

using test::Bench;

using test::kClassic;

// Slots count from 1 and the table from 0, so slot 12 is compared with entry 11.
void expect_classic(const Answers& answers) {
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(answers.slot(k), kClassic[static_cast<std::size_t>(k - 1)]) << "slot " << k;
  }
}

TEST(Answers, StartEmpty) {
  Answers answers;
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(answers.slot(k), "") << "slot " << k;
}

// Changing the caller's string afterwards shows whether the slot kept its own text; the neighbours
// 2 and 4 catch a write that is off by one.
TEST(Answers, SlotsHoldTheirOwnCopy) {
  Answers answers;
  std::string text = "Maybe";
  answers.set_slot(3, text);
  text = "changed";
  EXPECT_EQ(answers.slot(3), "Maybe");
  EXPECT_EQ(answers.slot(2), "");
  EXPECT_EQ(answers.slot(4), "");
}

TEST(LoadClassicAnswers, FillsTheTwelveTextsByteForByte) {
  Bench bench;
  LoadClassicAnswers(bench.state);
  expect_classic(bench.state.answers);
  EXPECT_EQ(bench.state.answers.slot(12).size(), 23u);
}

// Fills all twelve slots with other texts first, so one that is skipped shows up by its number.
// Loading again must give the same result from a table already filled.
TEST(LoadClassicAnswers, OverwritesEveryEditedSlotAndRepeatsTheSame) {
  Bench bench;
  for (int k = 1; k <= 12; ++k) bench.state.answers.set_slot(k, "edited " + std::to_string(k));
  LoadClassicAnswers(bench.state);
  expect_classic(bench.state.answers);
  LoadClassicAnswers(bench.state);
  expect_classic(bench.state.answers);
}

}  // namespace
}  // namespace vornak
