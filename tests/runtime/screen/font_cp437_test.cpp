/*
 * Checks the two conversions between code page 437 bytes and Unicode characters. The loops run
 * over all 256 codes for the rules that must hold everywhere, while the short lists pin single
 * characters. The way back accepts more characters than the way out produces, and answers nullopt
 * for one that has no code.
 */
#include <gtest/gtest.h>

#include <optional>

#include "cp437/cp437.h"

namespace vornak {
namespace {

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(byte)), std::optional<std::uint8_t>(byte)) << code;
  }
}

TEST(Cp437, EveryCodeShowsADifferentCharacter) {
  for (int a = 0; a < 256; ++a)
    for (int b = a + 1; b < 256; ++b)
      EXPECT_NE(cp437_to_unicode(static_cast<std::uint8_t>(a)),
                cp437_to_unicode(static_cast<std::uint8_t>(b)));
}

TEST(Cp437, KnownCharacters) {
  const std::pair<std::uint8_t, char32_t> known[] = {
      {0x00, U'\0'}, {0x01, U'☺'}, {0x07, U'•'}, {0x0A, U'◙'},      {0x1F, U'▼'}, {0x20, U' '},
      {0x41, U'A'},  {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'},      {0x9E, U'₧'}, {0xA9, U'⌐'},
      {0xB0, U'░'},  {0xB3, U'│'}, {0xC9, U'╔'}, {0xDB, U'█'},      {0xDF, U'▀'}, {0xE1, U'ß'},
      {0xE6, U'µ'},  {0xF0, U'≡'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (auto [code, ch] : known) EXPECT_EQ(cp437_to_unicode(code), ch) << int{code};
}

TEST(Cp437, TypedCharactersFindTheirCodes) {
  EXPECT_EQ(unicode_to_cp437(U'é'), std::optional<std::uint8_t>(0x82));
  EXPECT_EQ(unicode_to_cp437(U'\t'), std::optional<std::uint8_t>(0x09));
  // 0xE1 itself decodes to ß, so β is accepted on the way in only and does not come back.
  EXPECT_EQ(unicode_to_cp437(U'β'), std::optional<std::uint8_t>(0xE1));  // looks like ß
  EXPECT_EQ(unicode_to_cp437(U'€'), std::nullopt);
  EXPECT_EQ(unicode_to_cp437(U'中'), std::nullopt);
}

}  // namespace
}  // namespace vornak
