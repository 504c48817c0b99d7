// The number item rule: what a reply at a number prompt reads as.
#include "runtime/input/number_item.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace vornak {
namespace {

using Kind = Terminator::Kind;

// Checks how one number is read from a line, starting at a given offset. parse_number_item returns
// the value as a float, the terminator that stopped it and the offset of that terminator; a number
// that cannot be represented is reported by throwing NumberItemError instead. Text that is not a
// number is no error at this level: it gives the digits read so far, or 0, and a terminator of
// kind Other, which leaves the decision to the caller.
TEST(NumberItem, ReadsTheWorkedExamples) {
  const struct {
    std::string line;
    float value;
    Kind terminator;
  } cases[] = {
      {"12", 12, Kind::EndOfLine},    {"  -2.5  ", -2.5f, Kind::EndOfLine},
      {"1e3", 1000, Kind::EndOfLine}, {"", 0, Kind::EndOfLine},
      {"12abc", 12, Kind::Other},     {"abc", 0, Kind::Other},
      {"1,2", 1, Kind::Comma},        {"1 2", 12, Kind::EndOfLine},
      {"&H10", 16, Kind::EndOfLine},  {"5%", 5, Kind::EndOfLine},
  };
  for (const auto& c : cases) {
    const NumberItem n = parse_number_item(c.line, 0);
    EXPECT_EQ(n.value, c.value) << '[' << c.line << ']';
    EXPECT_EQ(n.terminator.kind, c.terminator) << '[' << c.line << ']';
  }
  EXPECT_EQ(parse_number_item("abc", 0).terminator.character, 'a');
}

// The digits give a 16-bit pattern that is read as signed: FFFF is 65535, and 65535 - 65536 = -1.
// A bare & means octal, and a base with no digits after it reads as 0.
TEST(NumberItem, ReadsHexadecimalAndOctalAsSixteenBitSignedNumbers) {
  const struct {
    std::string line;
    float value;
  } cases[] = {
      {"&HFFFF", -1}, {"&hffff", -1},  {"&H8000", -32768}, {"&H7FFF", 32767},
      {"&O17", 15},   {"&o17", 15},    {"&17", 15},        {"&177777", -1},
      {"&H", 0},      {"  &Ha  ", 10}, {"&H0001!", 1},     {"&HFFFF%", -1},
  };
  for (const auto& c : cases) {
    const NumberItem n = parse_number_item(c.line, 0);
    EXPECT_EQ(n.value, c.value) << c.line;
    EXPECT_EQ(n.terminator.kind, Kind::EndOfLine) << c.line;
  }
  // No blanks inside: the number ends at the blank.
  const NumberItem spaced = parse_number_item("&H1 0", 0);
  EXPECT_EQ(spaced.value, 1);
  EXPECT_EQ(spaced.terminator.character, '0');
  // Digits of the wrong base end the number.
  EXPECT_EQ(parse_number_item("&8", 0).terminator.character, '8');
  EXPECT_EQ(parse_number_item("&O19", 0).value, 1);
}

// Missing parts count as zero instead of stopping the number: "1e" is 1 with an exponent of 0, and
// "." is 0. An exponent may be marked with d as well as e.
TEST(NumberItem, IgnoresBlanksAndTabsAnywhereInADecimal) {
  const struct {
    std::string line;
    float value;
  } cases[] = {
      {"- 5", -5},        {"1 . 5", 1.5f}, {"1\t2", 12},   {"1 e 3", 1000},
      {"2 E - 2", 0.02f}, {"+7", 7},       {"1.5D2", 150}, {"1.5d+2", 150},
      {".5", 0.5f},       {"5.", 5},       {".", 0},       {"-", 0},
      {"1e", 1},          {"1e+", 1},      {"e5", 0},      {"0001.2500", 1.25f},
  };
  for (const auto& c : cases) {
    const NumberItem n = parse_number_item(c.line, 0);
    EXPECT_EQ(n.value, c.value) << '[' << c.line << ']';
    EXPECT_EQ(n.terminator.kind, Kind::EndOfLine) << '[' << c.line << ']';
  }
  // A second point, a second exponent or a late sign is where the number stops.
  EXPECT_EQ(parse_number_item("1.2.3", 0).terminator.character, '.');
  EXPECT_EQ(parse_number_item("1e2e3", 0).terminator.character, 'e');
  EXPECT_EQ(parse_number_item("1-2", 0).terminator.character, '-');
  EXPECT_EQ(parse_number_item("1\n2", 0).terminator.character, '2');  // line feeds are not blanks
}

// Rounding must use the whole decimal text. Floats near 16777217 are 2 apart, so that value is a
// tie and goes to the even neighbour 16777216. A tail of .000000001 breaks the tie upwards, but a
// double is too coarse there to hold it.
TEST(NumberItem, RoundsTheExactDecimalOnceToSinglePrecision) {
  // 16777217 lies exactly between two floats; the digits after it decide, not a double.
  EXPECT_EQ(parse_number_item("16777217", 0).value, 16777216.0f);
  EXPECT_EQ(parse_number_item("16777217.000000001", 0).value, 16777218.0f);
  EXPECT_EQ(parse_number_item("16777219", 0).value, 16777220.0f);
  // A case where rounding to double first, then to float, would go wrong.
  const float once = parse_number_item("1.000000059604644775390625000000001", 0).value;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(once), 0x3F800001u);
  EXPECT_EQ(parse_number_item("0.1", 0).value, 0.1f);
  EXPECT_EQ(parse_number_item("3.4028235e38", 0).value, std::numeric_limits<float>::max());
  // Too small is not an error and gives 0, and a zero mantissa stays 0 whatever its exponent.
  EXPECT_EQ(parse_number_item("1e-50", 0).value, 0.0f);
  EXPECT_EQ(parse_number_item("0e999999", 0).value, 0.0f);
}

// A % asks for a whole number from -32768 to 32767 and an & for the 32-bit range. The way the
// number is written counts too: "1.0%" and "1e2%" are refused although their values are whole.
// Leading zeros do not hide a value that is out of range.
TEST(NumberItem, TypeMarks) {
  const struct {
    std::string line;
    float value;
  } accepted[] = {
      {"5!", 5},         {"5#", 5},
      {"2.5!", 2.5f},    {"1e3#", 1000},
      {"5%", 5},         {"-32768%", -32768},
      {"32767%", 32767}, {"5 %", 5},
      {"40000&", 40000}, {"-2147483648&", -2147483648.0f},
      {"&H10%", 16},
  };
  for (const auto& c : accepted) {
    const NumberItem n = parse_number_item(c.line, 0);
    EXPECT_EQ(n.value, c.value) << c.line;
    EXPECT_EQ(n.terminator.kind, Kind::EndOfLine) << c.line;
  }
  for (const char* line : {"1.5%", "40000%", "-32769%", "1e2%", "1.0%", "%", "2147483648&", "1.5&",
                           "00000000000000000000040000%"}) {
    try {
      parse_number_item(line, 0);
      ADD_FAILURE() << line << " was read";
    } catch (const NumberItemError& e) {
      EXPECT_EQ(e.kind, NumberItemError::Kind::TypeMismatch) << line;
      EXPECT_EQ(e.message(), "Type mismatch");
    }
  }
  // One mark only: a second one is the terminator.
  EXPECT_EQ(parse_number_item("5!!", 0).terminator.character, '!');
}

// The 39-digit case lies exactly halfway between the largest float and 2 to the power 128, where
// rounding to even goes up and out of range. &H10000 needs 17 bits and must overflow, not wrap to
// 0.
TEST(NumberItem, BeyondSinglePrecisionOverflows) {
  for (const char* line : {"1e39", "-1e39", "3.5e38", "1e99999999999999999999",
                           "340282356779733661637539395458142568448", "&H10000", "1e39!"}) {
    try {
      parse_number_item(line, 0);
      ADD_FAILURE() << line << " was read";
    } catch (const NumberItemError& e) {
      EXPECT_EQ(e.kind, NumberItemError::Kind::Overflow) << line;
      EXPECT_EQ(e.message(), "Overflow");
    }
  }
}

TEST(NumberItem, StartsWhereAskedAndReportsWhereTheTerminatorIs) {
  const std::string line = "1, 2 ,x";
  const NumberItem first = parse_number_item(line, 0);
  EXPECT_EQ(first.next, 1u);
  const NumberItem second = parse_number_item(line, first.next + 1);
  EXPECT_EQ(second.value, 2);
  EXPECT_EQ(second.terminator.kind, Kind::Comma);
  // The blank after the 2 is passed over as well, so next is the offset of the comma, 5, and not
  // the end of the digits, 4.
  EXPECT_EQ(second.next, 5u);
}

}  // namespace
}  // namespace vornak
