// The answer table and the classic answers.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "screens/ball/ball_screens.h"
#include "screens/frame_screens.h"
#include "support/classic_answers.h"
#include "support/screen_rig.h"

namespace vornak {
namespace {

using test::ScreenRig;

using test::kClassic;

// Slots count from 1 and the expected table from 0, so slot 12 is compared with element 11.
void expect_classic(const Answers& answers) {
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(answers.slot(k), kClassic[static_cast<std::size_t>(k - 1)]) << "slot " << k;
  }
}

TEST(Answers, StartEmpty) {
  Answers answers;
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(answers.slot(k), "") << "slot " << k;
}

// Changing the source string after the call shows that the slot does not refer to it, and the
// neighbours show that slot 3 is not stored one place off.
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
  ScreenRig rig;
  LoadClassicAnswers(rig.state);
  expect_classic(rig.state.answers);
  // A literal length checks the last text independently of the shared table.
  EXPECT_EQ(rig.state.answers.slot(12).size(), 23u);
}

// Each slot gets a distinct text first, so one that the load skipped would show up. The second
// load must leave the same result as the first.
TEST(LoadClassicAnswers, OverwritesEveryEditedSlotAndRepeatsTheSame) {
  ScreenRig rig;
  for (int k = 1; k <= 12; ++k) rig.state.answers.set_slot(k, "edited " + std::to_string(k));
  LoadClassicAnswers(rig.state);
  expect_classic(rig.state.answers);
  LoadClassicAnswers(rig.state);
  expect_classic(rig.state.answers);
}

}  // namespace
}  // namespace vornak
