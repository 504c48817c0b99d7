#include "runtime/numbers/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/numbers/nearest_float.h"

namespace vornak {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Exponents beyond this are saturated; with any text that fits in memory they are far
// outside the float range either way.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

}  // namespace

std::string scientific_text(float value) {
  // glibc and musl (emscripten's C library) print "%.120e" exactly, as to_chars does.
  // Only the decimal point comes from the locale (LC_NUMERIC, which the program never
  // sets, so it is the C locale's "."); the text is rebuilt around the digits so that no
  // locale can change it.
  // Infinities and NaNs are spelled here: C libraries disagree on a NaN's sign (mingw-w64's
  // prints "nan" for every NaN).
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return std::signbit(value) ? "-inf" : "inf";
  char buffer[256];
  const int length = std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(value));
  const std::string_view printed(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t mark = printed.rfind('e');
  if (mark == std::string_view::npos) return std::string(printed);

  std::size_t at = 0;
  std::string text;
  if (printed[at] == '-') text += printed[at++];
  text += printed[at++];
  text += '.';
  for (; at < mark; ++at)
    if (is_digit(printed[at])) text += printed[at];
  text += printed.substr(mark);
  return text;
}

std::errc read_decimal(std::string_view text, float& value) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;

  // The mantissa as significant digits (no leading zeros) × 10^scale.
  std::string digits;
  std::int64_t scale = 0;
  bool any_digit = false, point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (is_digit(c)) {
      any_digit = true;
      if (!digits.empty() || c != '0') digits += c;
      if (point) --scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return std::errc::invalid_argument;

  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponent_negative = text[at] == '-';
      ++at;
    }
    if (at == text.size() || !is_digit(text[at])) return std::errc::invalid_argument;
    std::int64_t exponent = 0;
    for (; at < text.size() && is_digit(text[at]); ++at)
      exponent = std::min(exponent * 10 + (text[at] - '0'), kExponentCap);
    scale += exponent_negative ? -exponent : exponent;
  }
  if (at != text.size()) return std::errc::invalid_argument;

  if (digits.empty()) {
    value = negative ? -0.0f : 0.0f;
    return {};
  }
  // 10^(top - 1) <= |value| < 10^top. Past 10^39 every value overflows, and below 10^-46
  // (under half the smallest float, 2^-150) every value rounds to zero; in between the
  // scale is small.
  const std::int64_t top = scale + static_cast<std::int64_t>(digits.size());
  if (top > 39 || top < -45) return std::errc::result_out_of_range;

  // Digits and an exponent, with no decimal point.
  digits += 'e';
  digits += std::to_string(scale);
  const float magnitude = nearest_float(digits);
  if (std::isinf(magnitude) || magnitude == 0) return std::errc::result_out_of_range;
  value = negative ? -magnitude : magnitude;
  return {};
}

}  // namespace vornak
