/*
 * Checks that UTF-8 text decodes to the right code points, that malformed bytes become U+FFFD, and
 * that a flag tells those from a real U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp437/cp437.h"

namespace vornak {
namespace {

TEST(Utf8, DecodesAndRejectsMalformedSequences) {
  struct Case {
    std::string text;
    std::vector<char32_t> expected;
  } cases[] = {
      {"A", {U'A'}},
      {"\xC3\xA9", {U'\u00E9'}},
      {"\xE2\x82\xAC", {U'\u20AC'}},
      {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
      {"\xC0\xAF", {U'\uFFFD', U'\uFFFD'}},  // overlong
      {"\xED\xA0\x80", {U'\uFFFD'}},         // a surrogate
      {"\xE2\x82", {U'\uFFFD', U'\uFFFD'}},  // cut short
      {"\xE2(\xAC", {U'\uFFFD', U'(', U'\uFFFD'}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // Each step starts where the last character ended, so the cases also fix how many bytes an
    // error takes: the surrogate's three give one U+FFFD, while a broken sequence must not swallow
    // the "(" after it.
    for (std::size_t at = 0; at < c.text.size();) {
      const Utf8Character decoded = decode_utf8(c.text, at);
      at = decoded.next;
      got.push_back(decoded.code_point);
    }
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(Utf8, ValidOnlyForWholeCharacters) {
  EXPECT_TRUE(decode_utf8("\xE2\x82\xAC", 0).valid);
  EXPECT_TRUE(decode_utf8("\xEF\xBF\xBD", 0).valid) << "U+FFFD itself is a character";
  EXPECT_FALSE(decode_utf8("\xC0\xAF", 0).valid);
  EXPECT_FALSE(decode_utf8("\xED\xA0\x80", 0).valid);
  EXPECT_FALSE(decode_utf8("\xE2\x82", 0).valid);
}

}  // namespace
}  // namespace vornak
