// Floats to and from decimal text: exact expansions, what counts as a decimal, the edges of
// the float range, and independence from the locale's decimal point.
#include "runtime/numbers/float_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace vornak {
namespace {

// "d." then the digits padded with zeros to 120, then the exponent.
std::string scientific(const std::string& digits, const std::string& exponent) {
  return digits.substr(0, 1) + "." + digits.substr(1) + std::string(121 - digits.size(), '0') +
         "e" + exponent;
}

TEST(ScientificText, IsTheExactExpansion) {
  const struct {
    float value;
    std::string text;
  } cases[] = {
      {1, scientific("1", "+00")},
      {-2.5f, "-" + scientific("25", "+00")},
      {0, scientific("0", "+00")},
      {0.1f, scientific("100000001490116119384765625", "-01")},
      {16777216, scientific("16777216", "+07")},
      {std::numeric_limits<float>::max(),
       scientific("340282346638528859811704183484516925440", "+38")},
      {std::numeric_limits<float>::denorm_min(),
       scientific("14012984643248170709237295832899161312802619418765157717570682838897910826858"
                  "6060148663818836212158203125",
                  "-45")},
  };
  for (const auto& c : cases) EXPECT_EQ(scientific_text(c.value), c.text) << c.value;
  EXPECT_EQ(scientific_text(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(scientific_text(-std::numeric_limits<float>::infinity()), "-inf");
}

std::uint32_t bits_of(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(ReadDecimal, ReadsDecimalsRoundedOnce) {
  const struct {
    const char* text;
    std::uint32_t bits;
  } cases[] = {
      {"0", 0x00000000},
      {"-0", 0x80000000},
      {"1", 0x3F800000},
      {"-2.5", 0xC0200000},
      {"5.", 0x40A00000},
      {".5", 0x3F000000},
      {"-.5e1", 0xC0A00000},
      {"25E-1", 0x40200000},
      {"0.25e+1", 0x40200000},
      {"0.1", 0x3DCCCCCD},
      {"16777217", 0x4B800000},          // a tie: to the even neighbour
      {"16777217.0000001", 0x4B800001},  // just above it
      {"1.000000059604644775390625000000001", 0x3F800001},
      {"3.4028235e38", 0x7F7FFFFF},
      {"340282356779733661637539395458142568447", 0x7F7FFFFF},
      {"1e-45", 0x00000001},  // the smallest subnormal
      {"1.1754942e-38", 0x007FFFFF},
      {"0e99999999999999999999", 0x00000000},
      {"0.000000000000000000000000000000000000000000000001e47", 0x3DCCCCCD},
  };
  for (const auto& c : cases) {
    float value = 0;
    EXPECT_EQ(read_decimal(c.text, value), std::errc{}) << c.text;
    EXPECT_EQ(bits_of(value), c.bits) << c.text;
  }
}

TEST(ReadDecimal, OutsideTheFloatRangeIsOutOfRangeAndLeavesTheValue) {
  for (const char* text : {"1e39", "-3.5e38", "340282356779733661637539395458142568448",
                           "1e99999999999999999999", "1e-46", "-7e-46",
                           "7.00649232162408535461864791644958065640130970938257885878534141944"
                           "895541342930300743319094181060791015625e-46",  // half the smallest
                           "1e-99999999999999999999"}) {
    float value = 0.75f;
    EXPECT_EQ(read_decimal(text, value), std::errc::result_out_of_range) << text;
    EXPECT_EQ(value, 0.75f) << text;
  }
}

// strtof, which does the rounding, also takes blanks, a plus sign, hexadecimal floats,
// infinities, NaNs and the locale's point; none of them is a decimal here.
TEST(ReadDecimal, OnlyTheDecimalFormIsRead) {
  for (const char* text :
       {"",    " 1",   "1 ",       "\t1", "+1",     "--1",   ".",     "-",     "e5",
        ".e5", "1e",   "1e+",      "1e-", "1.2.3",  "1e2e3", "1e2.5", "0x1p3", "0x10",
        "inf", "-inf", "infinity", "nan", "nan(1)", "1,5",   "1d5",   "1_000", "\xd9\xa1"}) {
    float value = 0.75f;
    EXPECT_EQ(read_decimal(text, value), std::errc::invalid_argument) << '[' << text << ']';
    EXPECT_EQ(value, 0.75f) << text;
  }
}

// Sets LC_NUMERIC to a locale whose decimal point is a comma, when the machine has one, and
// puts the C locale back at the end.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                             "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name) &&
          std::strcmp(std::localeconv()->decimal_point, ",") == 0)
        return;
    }
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_F(CommaLocale, TextsDoNotChange) {
  EXPECT_EQ(scientific_text(-2.5f), "-" + scientific("25", "+00"));
  EXPECT_EQ(scientific_text(0.1f), scientific("100000001490116119384765625", "-01"));
  float value = 0;
  EXPECT_EQ(read_decimal("-2.5", value), std::errc{});
  EXPECT_EQ(value, -2.5f);
  EXPECT_EQ(read_decimal("0.1e1", value), std::errc{});
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(read_decimal("2,5", value), std::errc::invalid_argument);
}

}  // namespace
}  // namespace vornak
