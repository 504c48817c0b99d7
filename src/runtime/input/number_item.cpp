#include "runtime/input/number_item.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "runtime/numbers/float_text.h"

namespace vornak {

namespace {

struct Scanned {
  float value = 0;
  // Set for a plain whole number (digits with an optional sign, or &H / &O): the %
  // and & type marks accept only these, and only within their range.
  std::optional<std::int64_t> whole;
  std::size_t end = 0;  // the first character that is not part of the number
};

constexpr std::int64_t kSaturated = 1'000'000'000'000;  // beyond every range we check

std::int64_t accumulate(std::int64_t value, int digit, int base) {
  return value > kSaturated ? value : value * base + digit;
}

int digit_value(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  return d < base ? d : -1;
}

[[noreturn]] void fail(NumberItemError::Kind kind) {
  throw NumberItemError{kind};
}

// &H1F, &O17 or &17: a 16-bit pattern read as a signed number, no blanks inside.
Scanned scan_based(std::string_view line, std::size_t at) {
  int base = 8;
  ++at;  // the '&'
  if (at < line.size() && (line[at] == 'H' || line[at] == 'h')) {
    base = 16;
    ++at;
  } else if (at < line.size() && (line[at] == 'O' || line[at] == 'o')) {
    ++at;
  }
  std::int64_t value = 0;
  for (; at < line.size(); ++at) {
    const int d = digit_value(line[at], base);
    if (d < 0) break;
    value = value * base + d;
    if (value > 0xFFFF) fail(NumberItemError::Kind::Overflow);
  }
  if (value > 0x7FFF) value -= 0x10000;
  return {static_cast<float>(value), value, at};
}

bool is_exponent_mark(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Sign, digits with at most one point, exponent; blanks and tabs anywhere in between are
// ignored. The digits are collected and converted once, so the value is the correctly
// rounded single-precision real of the exact decimal.
Scanned scan_decimal(std::string_view line, std::size_t at) {
  bool negative = false, point = false, exponent = false, exponent_negative = false;
  bool sign_allowed = true, exponent_sign_allowed = false;
  std::string digits;  // mantissa digits, without the point
  std::size_t integer_digits = 0;
  std::int64_t exponent_value = 0;
  bool any_exponent_digit = false;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (c == ' ' || c == '\t') continue;
    if (sign_allowed && (c == '+' || c == '-')) {
      negative = c == '-';
    } else if (exponent_sign_allowed && (c == '+' || c == '-')) {
      exponent_negative = c == '-';
    } else if (is_digit(c) && exponent) {
      exponent_value = accumulate(exponent_value, c - '0', 10);
      any_exponent_digit = true;
    } else if (is_digit(c)) {
      digits += c;
      if (!point) ++integer_digits;
    } else if (c == '.' && !point && !exponent) {
      point = true;
    } else if (is_exponent_mark(c) && !exponent) {
      exponent = true;
      exponent_sign_allowed = true;
      sign_allowed = false;
      continue;
    } else {
      break;
    }
    sign_allowed = false;
    exponent_sign_allowed = false;
  }

  Scanned result;
  result.end = at;
  if (!point && !exponent && !digits.empty()) {
    std::int64_t whole = 0;
    for (char d : digits) whole = accumulate(whole, d - '0', 10);
    result.whole = negative ? -whole : whole;
  }
  const std::size_t first_significant = digits.find_first_not_of('0');
  if (first_significant == std::string::npos) {
    result.value = negative ? -0.0f : 0.0f;
    return result;
  }

  std::string text = negative ? "-" : "";
  text += digits.substr(0, integer_digits);
  text += '.';
  text += digits.substr(integer_digits);
  if (any_exponent_digit) {
    text += exponent_negative ? "e-" : "e";
    text += std::to_string(exponent_value);
  }
  float value = 0;
  if (read_decimal(text, value) == std::errc::result_out_of_range) {
    // Too large or too small: which one follows from the place of the first digit.
    const std::int64_t signed_exponent = exponent_negative ? -exponent_value : exponent_value;
    const std::int64_t magnitude = static_cast<std::int64_t>(integer_digits) -
                                   static_cast<std::int64_t>(first_significant) - 1 +
                                   signed_exponent;
    // Too large is an infinity here: a type mark is judged before the overflow.
    const float limit = magnitude >= 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    value = negative ? -limit : limit;
  }
  result.value = value;
  return result;
}

bool whole_within(const std::optional<std::int64_t>& whole, std::int64_t low, std::int64_t high) {
  return whole && *whole >= low && *whole <= high;
}

}  // namespace

NumberItem parse_number_item(std::string_view line, std::size_t start) {
  std::size_t at = skip_item_separators(line, std::min(start, line.size()));
  const Scanned number =
      at < line.size() && line[at] == '&' ? scan_based(line, at) : scan_decimal(line, at);
  at = number.end;
  if (at < line.size()) {
    switch (line[at]) {
      case '!':
      case '#':
        ++at;
        break;
      case '%':
        if (!whole_within(number.whole, -32'768, 32'767)) fail(NumberItemError::Kind::TypeMismatch);
        ++at;
        break;
      case '&':
        if (!whole_within(number.whole, -2'147'483'648LL, 2'147'483'647LL))
          fail(NumberItemError::Kind::TypeMismatch);
        ++at;
        break;
      default:
        break;
    }
  }
  if (std::isinf(number.value)) fail(NumberItemError::Kind::Overflow);
  at = skip_item_separators(line, at);
  return {number.value, terminator_at(line, at), at};
}

}  // namespace vornak
