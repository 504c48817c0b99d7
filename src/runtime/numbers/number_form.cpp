#include "runtime/numbers/number_form.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "runtime/numbers/float_text.h"

namespace vornak {

namespace {

constexpr int kSignificantDigits = 7;

// A value rounded to at most 7 significant digits: digits × 10^exponent, no trailing zeros.
struct Decimal {
  std::string digits = "0";
  int exponent = 0;
};

Decimal round_to_seven_digits(float value) {
  const std::string text = scientific_text(std::fabs(value));
  // text is "d.ddd...e±xx", the exact decimal expansion.
  const std::size_t e_at = text.find('e');
  std::string all(1, text[0]);
  all += text.substr(2, e_at - 2);
  int exponent = 0;
  for (std::size_t at = e_at + 2; at < text.size(); ++at)
    exponent = exponent * 10 + (text[at] - '0');
  if (text[e_at + 1] == '-') exponent = -exponent;

  // Truncate to 7 digits, then round half away from zero by the eighth digit.
  std::string digits = all.substr(0, kSignificantDigits);
  exponent -= kSignificantDigits - 1;
  if (all[kSignificantDigits] >= '5') {
    int at = kSignificantDigits - 1;
    while (at >= 0 && digits[at] == '9') digits[at--] = '0';
    if (at >= 0) {
      ++digits[at];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  return {digits, exponent};
}

}  // namespace

std::string number_text(float value) {
  if (value == 0 || std::isnan(value)) return " 0 ";
  // Numbers read or computed by the program are finite; keep an infinity printable anyway.
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);

  const Decimal d = round_to_seven_digits(value);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  std::string text = value < 0 ? "-" : " ";
  if (std::abs(e) <= 7 && e + n <= 7) {
    if (e >= 0) {
      text += d.digits;
      text.append(static_cast<std::size_t>(e), '0');
    } else if (e + n > 0) {
      text += d.digits.substr(0, static_cast<std::size_t>(e + n));
      text += '.';
      text += d.digits.substr(static_cast<std::size_t>(e + n));
    } else {
      text += '.';
      text.append(static_cast<std::size_t>(-(e + n)), '0');
      text += d.digits;
    }
  } else {
    text += d.digits[0];
    if (n > 1) {
      text += '.';
      text += d.digits.substr(1);
    }
    const int x = e + n - 1;
    text += x < 0 ? "E-" : "E+";
    const int magnitude = std::abs(x);
    text += static_cast<char>('0' + magnitude / 10);
    text += static_cast<char>('0' + magnitude % 10);
  }
  text += ' ';
  return text;
}

void print_number(Console& console, float value, bool line_end) {
  console.display.print_text(number_text(value), line_end);
}

}  // namespace vornak
