// The reading rules of the answers file, on bytes served in pieces of every size.
#include "screens/responses/answer_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "screens/responses/file_problem.h"
#include "support/string_source.h"

namespace vornak {
namespace {

using namespace std::string_literals;
using test::StringSource;

// Every answer the bytes hold, up to the end of the data.
std::vector<std::string> all_answers(const std::string& bytes, std::size_t piece,
                                     std::size_t buffer) {
  StringSource source(bytes, piece);
  AnswerReader reader(source, buffer);
  std::vector<std::string> answers;
  // An empty answer still comes as a filled optional, so only the end of the data stops the loop,
  // not an empty line.
  while (std::optional<std::string> answer = reader.next_answer()) {
    answers.push_back(*answer);
    // A reader that never reports the end is stopped at 101 answers, and the comparison then fails
    // instead of the test hanging.
    if (answers.size() > 100) break;
  }
  return answers;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> answers;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRules, GiveTheAnswersInOrder) {
  // One byte at a time and a tiny buffer put every rule across a buffer boundary.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
    for (const std::size_t buffer : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
      // Each row runs nine times with the same expected answers, since the result must not depend
      // on how the bytes arrive. With a buffer of 1, the carriage return and line feed of one line
      // end come in separate fills.
      EXPECT_EQ(all_answers(GetParam().bytes, piece, buffer), GetParam().answers)
          << "pieces of " << piece << ", buffer of " << buffer;
    }
  }
}

// A carriage return ends an answer, while a lone line feed is dropped together with a carriage
// return that follows it: one, LF, CR, two gives "onetwo". A blank between those two breaks the
// pair, and the result is "one" and "two". Blanks alone make an empty answer only when a line end
// follows them; at the end of the data they give nothing. In CtrlZAtTheStart the literal is split
// so that the letter a is not read as another digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadingRules,
    ::testing::Values(
        ReadCase{"CarriageReturnLineFeedLines", "Yes\r\nNo\r\nMaybe\r\n", {"Yes", "No", "Maybe"}},
        ReadCase{"NoFinalLineEnd", "Yes\r\nNo\r\nMaybe", {"Yes", "No", "Maybe"}},
        ReadCase{"CarriageReturnsAlone", "Yes\rNo\r", {"Yes", "No"}},
        ReadCase{"CommaSeparates", "Yes, definitely\r\nNo\r\n", {"Yes", "definitely", "No"}},
        ReadCase{"QuotedKeepsItsComma", "\"Yes, definitely\"\r\nNo\r\n", {"Yes, definitely", "No"}},
        ReadCase{
            "QuotedSpansLines", "\"one\r\ntwo\nthree\"\r\nNext\r\n", {"one\r\ntwo\nthree", "Next"}},
        ReadCase{"QuotedKeepsItsBlanks", "\"  padded  \"  \r\nx", {"  padded  ", "x"}},
        ReadCase{"QuotedThenComma", "\"a\" , b", {"a", "b"}},
        ReadCase{"QuotedThenOtherCharacterStartsTheNext", "\"a\"b,c", {"a", "b", "c"}},
        ReadCase{"QuotedThenLineFeedStartsTheNext", "\"a\"\nb\r\n", {"a", "b"}},
        ReadCase{"UnclosedQuoteRunsToTheEnd", "\"abc, def\r\nghi", {"abc, def\r\nghi"}},
        ReadCase{"BlanksAroundAreRemovedInsideKept", "   two  words   \r\n", {"two  words"}},
        ReadCase{"TabsBeforeAreDropped", "\t\t tabbed\r\n", {"tabbed"}},
        ReadCase{"TrailingTabStays", "tab\t\r\n", {"tab\t"}},
        ReadCase{"EmptyLinesAreEmptyAnswers", "\r\n   \r\nx\r\n", {"", "", "x"}},
        ReadCase{"EmptyBetweenCommas", "a,,b", {"a", "", "b"}},
        ReadCase{"NulsAreDropped", "Y\0es\r\n\0\"a\0b\"\r\n"s, {"Yes", "ab"}},
        ReadCase{"LineFeedsAloneMakeOneLine", "one\ntwo\nthree\n", {"onetwothree"}},
        ReadCase{"CarriageReturnAfterALoneLineFeedIsDropped",
                 "one\n\rtwo\r\nthree",
                 {"onetwo", "three"}},
        ReadCase{"NulBeforeAQuote", "\0\"a,b\"\r\n"s, {"a,b"}},
        ReadCase{"NulBetweenLineFeedAndCarriageReturn", "one\n\0\rtwo\r\n"s, {"onetwo"}},
        ReadCase{"BlankBetweenLineFeedAndCarriageReturnEnds", "one\n \rtwo", {"one", "two"}},
        ReadCase{"CtrlZEndsTheData", "a\r\nb\x1a\r\nc\r\nd\r\n", {"a", "b"}},
        ReadCase{"CtrlZInsideQuotes", "\"a\x1a b\"\r\nc", {"a"}},
        ReadCase{"CtrlZAtTheStart",
                 "\x1a"
                 "a\r\nb",
                 {}},
        ReadCase{"BlanksOnlyAtTheEndAreNoAnswer", "a\r\n   ", {"a"}},
        ReadCase{"CommaAtTheEndLeavesNothing", "a,", {"a"}},
        ReadCase{"DoubleQuoteInsideAnUnquotedAnswer", "say \"hi\"\r\n", {"say \"hi\""}},
        ReadCase{"TabThenQuoteIsNotQuoted", "\t\"a,b\"\r\n", {"a", "b\""}},
        ReadCase{"HighCharacters", "\x82t\xe9\r\n", {"\x82t\xe9"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ending matters to the reader: with "\n" alone the twelve lines run together into a single
// answer.
std::string twelve_lines(std::string_view ending = "\r\n") {
  std::string bytes;
  for (int k = 1; k <= 12; ++k) bytes += "Answer " + std::to_string(k) + std::string(ending);
  return bytes;
}

TEST(ReadTwelveAnswers, TakesTheFirstTwelveAndIgnoresTheRest) {
  StringSource source(twelve_lines() + "thirteen\r\nfourteen\r\n", 4096);
  const auto answers = read_twelve_answers(source);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(answers[static_cast<std::size_t>(k - 1)], "Answer " + std::to_string(k));
  }
}

TEST(ReadTwelveAnswers, FewerThanTwelveIsInputPastEndOfFile) {
  // The four files fall short in different ways: eleven answers with the twelfth cut off, no data
  // at all, line feeds that end no answer, and a Ctrl+Z that ends the data after "c", the third
  // answer.
  for (const std::string& bytes :
       {twelve_lines().substr(0, twelve_lines().find("Answer 12")), std::string(),
        twelve_lines("\n"), "a,b,c\x1a,d,e,f,g,h,i,j,k,l"s}) {
    StringSource source(bytes, 4096);
    try {
      read_twelve_answers(source);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining files are
      // still tried.
      ADD_FAILURE() << "read twelve answers from " << bytes;
    } catch (const AnswersFileError& error) {
      EXPECT_EQ(error.problem, FileProblem::InputPastEndOfFile);
    }
  }
}

// A file that goes on for ever after its twelfth answer.
class EndlessSource : public FileReader {
 public:
  explicit EndlessSource(std::string head) : head_(std::move(head)) {}
  std::size_t read_some(std::span<char> buffer) override {
    // The comma operator finishes the assignment before served_ moves on, so the byte taken from
    // head_ is the one whose index was just checked. Past the head, every byte is an x.
    for (char& c : buffer) c = served_ < head_.size() ? head_[served_] : 'x', ++served_;
    // The buffer is always filled completely, so a reader that looked for the end of this source
    // would never finish.
    return buffer.size();
  }
  std::size_t served() const { return served_; }

 private:
  std::string head_;
  std::size_t served_ = 0;
};

TEST(ReadTwelveAnswers, ReadsNoFurtherThanItNeeds) {
  EndlessSource source(twelve_lines());
  const auto answers = read_twelve_answers(source);
  EXPECT_EQ(answers[11], "Answer 12");
  // The head is nine lines of 10 bytes and three of 11, 123 in all, so at most 4219 bytes may be
  // served. Reading ahead by more than 4096 bytes inside read_twelve_answers would break this.
  EXPECT_LE(source.served(), twelve_lines().size() + 4096) << "one buffer beyond at most";
}

TEST(ReadTwelveAnswers, AnAnswerHasNoLengthLimit) {
  // At 4096 bytes a piece, this one answer is spread over 25 pieces and has to be joined without
  // loss.
  const std::string long_answer(100'000, 'a');
  StringSource source(long_answer + "\r\n" + twelve_lines(), 4096);
  const auto answers = read_twelve_answers(source);
  EXPECT_EQ(answers[0], long_answer);
  // The long answer takes the first place and moves the numbered lines down by one, so "Answer 12"
  // is the one left unread.
  EXPECT_EQ(answers[11], "Answer 11");
}

}  // namespace
}  // namespace vornak
