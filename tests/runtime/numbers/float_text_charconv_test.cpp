// The C-library forms of float_text against <charconv>, where the standard library has its
// floating-point part: the same text and the same floats over a large fixed set of inputs.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "runtime/numbers/float_text.h"

#if defined(__cpp_lib_to_chars)

namespace vornak {
namespace {

float from_bits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint32_t to_bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A fixed pseudo-random sequence (splitmix64), so every run compares the same inputs.
struct Sequence {
  std::uint64_t state;
  std::uint32_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
  }
};

// Bit patterns: every sign, exponent and top mantissa bits with three kinds of low half
// (infinities and NaNs among them); every pattern of four whole ranges (the smallest
// subnormals, the longest expansions; around 1; around 2^24, where whole floats stop being
// consecutive; just below the largest float); and random patterns.
std::vector<std::uint32_t> bit_patterns() {
  std::vector<std::uint32_t> patterns;
  Sequence random{1};
  for (std::uint32_t top = 0; top <= 0xFFFF; ++top)
    for (std::uint32_t low : {0u, 0xFFFFu, random.next() & 0xFFFF})
      patterns.push_back(top << 16 | low);
  for (std::uint32_t first : {0x00000000u, 0x3F7E0000u, 0x4B7E0000u, 0x7F7C0000u})
    for (std::uint32_t bits = first; bits < first + 0x40000; ++bits) patterns.push_back(bits);
  for (int i = 0; i < 1 << 18; ++i) patterns.push_back(random.next());
  return patterns;
}

TEST(FloatTextCharconv, ScientificTextIsTheTextOfToChars) {
  std::size_t compared = 0;
  for (std::uint32_t bits : bit_patterns()) {
    const float value = from_bits(bits);
    char buffer[256];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                   std::chars_format::scientific, 120)
                         .ptr;
    const std::string_view expected(buffer, static_cast<std::size_t>(end - buffer));
    const std::string text = scientific_text(value);
    ASSERT_EQ(text, expected) << std::hex << "bits 0x" << bits;
    ++compared;
  }
  RecordProperty("compared", static_cast<int>(compared));
}

// --- Reading ---------------------------------------------------------------------------

// A positive decimal as its significant digits (no leading or trailing zeros) and the
// power of ten of the first one.
struct Digits {
  std::string digits;
  int exponent;
};

// The exact expansion of a double that needs at most 200 digits, as Digits.
Digits exact_digits(double value) {
  char buffer[256];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 200).ptr;
  const std::string text(buffer, end);
  const std::size_t mark = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, mark - 2);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, std::stoi(text.substr(mark + 1))};
}

Digits shortest_digits(float value) {
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const std::string text(buffer, end);
  const std::size_t mark = text.find('e');
  std::string digits = text.substr(0, 1) + (mark > 1 ? text.substr(2, mark - 2) : "");
  return {digits, std::stoi(text.substr(mark + 1))};
}

// The same number spelled one of four ways: d.ddde-x, fixed with a point, whole digits
// with an E+ exponent, and leading zeros with the point moved.
std::string spell(bool negative, const Digits& d, unsigned way) {
  std::string text = negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  switch (way % 4) {
    case 0:
      text += d.digits.substr(0, 1);
      if (n > 1) text += "." + d.digits.substr(1);
      return text + "e" + std::to_string(d.exponent);
    case 1:
      if (d.exponent < 0)
        return text + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
      if (d.exponent + 1 >= n)
        return text + d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - n), '0');
      return text + d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
             d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
    case 2: {
      const int scale = d.exponent - n + 1;
      return text + d.digits + "E" + (scale >= 0 ? "+" : "") + std::to_string(scale);
    }
    default:
      return text + "000.0" + d.digits + "e" + std::to_string(d.exponent + 2);
  }
}

// from_chars also reads "inf", "infinity" and "nan(...)"; read_decimal leaves those to its
// callers, and the number rule never hands it one.
bool names_infinity_or_nan(std::string_view text) {
  return text.find_first_of("iInN") != std::string_view::npos;
}

// read_decimal accepts what from_chars reads to the end (infinities and NaNs aside), with
// the same result and the same float, and leaves the float alone when it fails.
::testing::AssertionResult reads_like_from_chars(std::string_view text) {
  constexpr float kUntouched = 0.75f;
  float expected = kUntouched, value = kUntouched;
  const auto [end, expected_ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
  const std::errc ec = read_decimal(text, value);
  const bool whole = end == text.data() + text.size() && expected_ec != std::errc::invalid_argument;
  if (whole && names_infinity_or_nan(text)) return ::testing::AssertionSuccess();
  const std::errc wanted = whole ? expected_ec : std::errc::invalid_argument;
  const float wanted_value = wanted == std::errc{} ? expected : kUntouched;
  if (ec == wanted && to_bits(value) == to_bits(wanted_value)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << '[' << text << "] read_decimal: " << static_cast<int>(ec) << ' ' << value
         << ", from_chars: " << static_cast<int>(wanted) << ' ' << wanted_value;
}

TEST(FloatTextCharconv, ReadDecimalReadsFloatsTheirMidpointsAndNeighboursLikeFromChars) {
  std::size_t compared = 0;
  unsigned way = 0;
  const auto check = [&](const Digits& d) {
    ASSERT_TRUE(reads_like_from_chars(spell(way % 3 == 0, d, way)));
    ++way;
    ++compared;
  };
  // Every fourth of the patterns, as positive finite floats (the sign is spelled below).
  const std::vector<std::uint32_t> patterns = bit_patterns();
  for (std::size_t i = 0; i < patterns.size(); i += 4) {
    const std::uint32_t bits = patterns[i] & 0x7FFFFFFF;
    if (bits == 0 || bits >= 0x7F800000) continue;
    const float value = from_bits(bits);
    check(shortest_digits(value));
    check(exact_digits(value));
    // Halfway to the next float up (to 2^128 past the largest): ties go to the even one;
    // a hair above or below decides.
    const double up =
        bits + 1 == 0x7F800000 ? std::ldexp(1.0, 128) : static_cast<double>(from_bits(bits + 1));
    const Digits half = exact_digits((static_cast<double>(value) + up) / 2);
    check(half);
    check({half.digits + "1", half.exponent});
    Digits below = half;
    --below.digits.back();
    below.digits += '9';
    check(below);
    if (HasFatalFailure()) return;
  }
  RecordProperty("compared", static_cast<int>(compared));
}

TEST(FloatTextCharconv, ReadDecimalAcceptsAndRejectsWhatFromCharsDoesOnEveryShortText) {
  // Every text of up to six characters over digits, point, signs, exponent marks, a blank
  // and the x of hexadecimal floats.
  const std::string_view alphabet = "05.-+eE x";
  std::size_t compared = 0;
  std::string text;
  const auto all_of_length = [&](auto&& self, std::size_t length) -> void {
    if (HasFatalFailure()) return;
    if (text.size() == length) {
      ASSERT_TRUE(reads_like_from_chars(text));
      ++compared;
      return;
    }
    for (char c : alphabet) {
      text.push_back(c);
      self(self, length);
      text.pop_back();
    }
  };
  for (std::size_t length = 0; length <= 6; ++length) all_of_length(all_of_length, length);
  RecordProperty("compared", static_cast<int>(compared));
}

TEST(FloatTextCharconv, ReadDecimalAtTheEdgesOfTheFloatRange) {
  const std::string max = "340282346638528859811704183484516925440";
  const std::string overflow_tie = "340282356779733661637539395458142568448";
  const std::string smallest =
      "1.40129846432481707092372958328991613128026194187651577175706828"
      "388979108268586060148663818836212158203125e-45";
  const std::string underflow_tie =
      "7.006492321624085354618647916449580656401309709382578858785"
      "34141944895541342930300743319094181060791015625e-46";
  const std::string zeros(400, '0');  // longer than any typed line
  const std::string edges[] = {max,
                               "0." + zeros + "1e401",
                               "0." + zeros + "1",
                               "1" + zeros + "e-400",
                               "1" + zeros,
                               max + ".0000000001",
                               overflow_tie,
                               overflow_tie + "1",
                               "3.4028235e38",
                               "3.5e38",
                               "1e38",
                               "1e39",
                               "9.99999e38",
                               smallest,
                               underflow_tie,
                               underflow_tie.substr(0, 50) + "1e-46",
                               "1e-45",
                               "1e-46",
                               "7e-46",
                               "7.1e-46",
                               "1.1754942e-38",
                               "1.17549435e-38",
                               "0",
                               "-0",
                               "0e0",
                               "0e99999999999999999999",
                               "000.000e-99999999999999999999",
                               "1e99999999999999999999",
                               "1e-99999999999999999999",
                               "0.000000000000000000000000000000000000000000000001e47",
                               "100000000000000000000000000000000000000000000000e-47",
                               "16777217",
                               "16777217.0000001",
                               "-1.000000059604644775390625",
                               "1.000000059604644775390625000000001"};
  for (const std::string& text : edges) EXPECT_TRUE(reads_like_from_chars(text));
}

}  // namespace
}  // namespace vornak

#else

TEST(FloatTextCharconv, NeedsFloatingPointCharconv) {
  GTEST_SKIP() << "this standard library has no floating-point to_chars or from_chars";
}

#endif
