// The text item rule, which reads prompt replies and the lines of the answers file.
#include "runtime/input/text_item.h"

#include <gtest/gtest.h>

#include <string>

namespace vornak {
namespace {

using Kind = Terminator::Kind;

// Checks how one text item is cut out of a line. parse_text_item returns the item, the terminator
// that followed it and the terminator's offset, so a caller can read on from the next offset.
// Quotes protect commas and outer blanks only when they open the item; elsewhere they are plain
// characters.
TEST(TextItem, ReadsRepliesAsTheUserMeantThem) {
  const struct {
    std::string line;
    std::string item;
    Kind terminator;
    char character;
  } cases[] = {
      {"  hello world  ", "hello world", Kind::EndOfLine, 0},
      {"\"Yes, definitely\"", "Yes, definitely", Kind::EndOfLine, 0},
      {"Yes, definitely", "Yes", Kind::Comma, ','},
      {"abc,", "abc", Kind::Comma, ','},
      {"\"abc", "abc", Kind::EndOfLine, 0},
      {"", "", Kind::EndOfLine, 0},
      {"     ", "", Kind::EndOfLine, 0},
      {"\"ab\"cd", "ab", Kind::Other, 'c'},
      {"\"ab\"   ", "ab", Kind::EndOfLine, 0},
      {"\" padded \"", " padded ", Kind::EndOfLine, 0},
      {"say \"hi\" now", "say \"hi\" now", Kind::EndOfLine, 0},
      {",", "", Kind::Comma, ','},
      {"\t\n a b", "a b", Kind::EndOfLine, 0},
      {"tab\t", "tab\t", Kind::EndOfLine, 0},  // only blanks are trimmed
      {"\"q\" ,", "q", Kind::Comma, ','},
  };
  for (const auto& c : cases) {
    const TextItem t = parse_text_item(c.line, 0);
    EXPECT_EQ(t.item, c.item) << '[' << c.line << ']';
    EXPECT_EQ(t.terminator.kind, c.terminator) << '[' << c.line << ']';
    // At the end of the line there is no character to compare, so the 0 in those rows is only a
    // filler.
    if (c.terminator != Kind::EndOfLine) {
      EXPECT_EQ(t.terminator.character, c.character) << '[' << c.line << ']';
    }
  }
}

TEST(TextItem, NextPointsAtTheTerminatorSoItemsCanBeReadInTurn) {
  const std::string line = " one , \"two, too\" ,three";
  TextItem first = parse_text_item(line, 0);
  EXPECT_EQ(first.item, "one");
  // Must hold before next + 1 is used as a start; here next is 5, behind the trailing blank that
  // the item itself drops.
  ASSERT_EQ(line[first.next], ',');
  TextItem second = parse_text_item(line, first.next + 1);
  EXPECT_EQ(second.item, "two, too");
  ASSERT_EQ(line[second.next], ',');
  TextItem third = parse_text_item(line, second.next + 1);
  EXPECT_EQ(third.item, "three");
  EXPECT_EQ(third.terminator.kind, Kind::EndOfLine);
  EXPECT_EQ(third.next, line.size());
}

// The 255-character limit belongs to the line editor and must not creep into this rule.
TEST(TextItem, HasNoLengthLimit) {
  const std::string long_line(1000, 'x');
  EXPECT_EQ(parse_text_item(long_line, 0).item, long_line);
}

}  // namespace
}  // namespace vornak
