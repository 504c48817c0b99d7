// The text and number item rules on any line, from the start and from a place inside it.
// Each result is compared with a model of the rule; a decimal number's value with the C
// library's correctly rounded conversion of the same digits. Where the standard library
// has floating-point from_chars, read_decimal, which the number rule converts its digits
// with, is also checked against it on the line and on the digits the model collects.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "runtime/input/number_item.h"
#include "runtime/input/text_item.h"
#include "runtime/numbers/float_text.h"

namespace {

using vornak::NumberItem;
using vornak::NumberItemError;
using vornak::Terminator;
using vornak::TextItem;

bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t skip_separators(std::string_view line, std::size_t at) {
  while (at < line.size() && is_separator(line[at])) ++at;
  return at;
}

// The terminator at `next` is what the line holds there, and never a separator.
void check_terminator(std::string_view line, const Terminator& terminator, std::size_t next) {
  FUZZ_CHECK(next <= line.size());
  if (next == line.size()) {
    FUZZ_CHECK(terminator.kind == Terminator::Kind::EndOfLine);
    return;
  }
  FUZZ_CHECK(!is_separator(line[next]));
  FUZZ_CHECK(terminator.character == line[next]);
  FUZZ_CHECK(terminator.kind ==
             (line[next] == ',' ? Terminator::Kind::Comma : Terminator::Kind::Other));
}

// --- Text items --------------------------------------------------------------------------

struct ModelText {
  std::string item;
  std::size_t next;
};

ModelText model_text(std::string_view line, std::size_t start) {
  std::size_t at = skip_separators(line, std::min(start, line.size()));
  std::string item;
  if (at < line.size() && line[at] == '"') {
    ++at;
    while (at < line.size() && line[at] != '"') item.push_back(line[at++]);
    if (at < line.size()) ++at;
  } else {
    while (at < line.size() && line[at] != ',') item.push_back(line[at++]);
    while (!item.empty() && item.back() == ' ') item.pop_back();
  }
  return {item, skip_separators(line, at)};
}

void check_text(std::string_view line, std::size_t start) {
  const TextItem item = vornak::parse_text_item(line, start);
  const ModelText model = model_text(line, start);
  FUZZ_CHECK(item.item == model.item);
  FUZZ_CHECK(item.next == model.next);
  check_terminator(line, item.terminator, item.next);
}

// Reads the line as a list of items, the way a prompt taking several would: every step
// moves on, and the list ends at the end of the line or at a terminator that is no comma.
void check_text_list(std::string_view line) {
  std::size_t at = 0;
  for (std::size_t items = 0; items <= line.size() + 1; ++items) {
    const TextItem item = vornak::parse_text_item(line, at);
    if (item.terminator.kind != Terminator::Kind::Comma) return;
    FUZZ_CHECK(item.next >= at);
    at = item.next + 1;
  }
  FUZZ_CHECK(!"a list of items that never ends");
}

// --- Decimal texts ----------------------------------------------------------------------

bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// read_decimal reads what from_chars reads to the end, infinities and NaNs aside (the
// number rule never hands it those), with the same result and float; it rejects the rest
// and then leaves the float alone.
void check_read_decimal([[maybe_unused]] std::string_view text) {
#if defined(__cpp_lib_to_chars)
  constexpr float kUntouched = 0.75f;
  float expected = kUntouched, value = kUntouched;
  const auto [end, expected_ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
  const std::errc ec = vornak::read_decimal(text, value);
  const bool whole = end == text.data() + text.size() && expected_ec != std::errc::invalid_argument;
  if (whole && text.find_first_of("iInN") != std::string_view::npos) return;
  if (ec != (whole ? expected_ec : std::errc::invalid_argument) ||
      !same_bits(value, ec == std::errc{} ? expected : kUntouched)) {
    std::fprintf(stderr, "[%.*s]: read_decimal %d %a, from_chars %d %a\n",
                 static_cast<int>(text.size()), text.data(), static_cast<int>(ec), value,
                 static_cast<int>(expected_ec), expected);
    FUZZ_CHECK(!"read_decimal differs from from_chars");
  }
#endif
}

// --- Number items ------------------------------------------------------------------------

struct ModelNumber {
  std::string digits;  // the decimal's characters as collected for strtof
  std::optional<NumberItemError::Kind> error;
  float value = 0;
  std::size_t next = 0;
};

// &H, &O and & forms: a 16-bit pattern read as a signed number.
ModelNumber model_based(std::string_view line, std::size_t at) {
  int base = 8;
  ++at;
  if (at < line.size() && (line[at] == 'H' || line[at] == 'h')) {
    base = 16;
    ++at;
  } else if (at < line.size() && (line[at] == 'O' || line[at] == 'o')) {
    ++at;
  }
  long value = 0;
  bool overflow = false;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    int d = -1;
    if (is_digit(c)) d = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0 || d >= base) break;
    value = std::min(value * base + d, 1L << 20);
    if (value > 0xFFFF) overflow = true;
  }
  ModelNumber model;
  if (overflow) {
    model.error = NumberItemError::Kind::Overflow;
    return model;
  }
  model.value = static_cast<float>(value > 0x7FFF ? value - 0x10000 : value);
  model.next = at;
  // A type mark after it: % and & ask for a whole number in range, which this always is.
  if (at < line.size() &&
      (line[at] == '!' || line[at] == '#' || line[at] == '%' || line[at] == '&'))
    ++model.next;
  model.next = skip_separators(line, model.next);
  return model;
}

ModelNumber model_number(std::string_view line, std::size_t start) {
  std::size_t at = skip_separators(line, std::min(start, line.size()));
  if (at < line.size() && line[at] == '&') return model_based(line, at);

  // The longest run that fits [sign] digits [. digits] [mark [sign] digits], blanks and
  // tabs anywhere in it ignored. `text` collects it for strtof.
  enum class Part { Sign, Mantissa, ExponentSign, Exponent } part = Part::Sign;
  std::string text;
  bool point = false, exponent = false, any_digit = false;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (c == ' ' || c == '\t') continue;
    if (part == Part::Sign && (c == '+' || c == '-')) {
      text.push_back(c);
      part = Part::Mantissa;
    } else if ((part == Part::Sign || part == Part::Mantissa) && is_digit(c)) {
      text.push_back(c);
      any_digit = true;
      part = Part::Mantissa;
    } else if ((part == Part::Sign || part == Part::Mantissa) && c == '.' && !point) {
      text.push_back(c);
      point = true;
      part = Part::Mantissa;
    } else if ((part == Part::Sign || part == Part::Mantissa) &&
               (c == 'E' || c == 'e' || c == 'D' || c == 'd')) {
      exponent = true;
      part = Part::ExponentSign;
      text.push_back('e');
    } else if (part == Part::ExponentSign && (c == '+' || c == '-')) {
      text.push_back(c);
      part = Part::Exponent;
    } else if ((part == Part::ExponentSign || part == Part::Exponent) && is_digit(c)) {
      text.push_back(c);
      part = Part::Exponent;
    } else {
      break;
    }
  }
  ModelNumber model;
  model.digits = text;
  model.next = at;
  // strtof reads the same digits ("1e" and "1e-" as 1) and rounds them correctly.
  if (any_digit) {
    model.value = std::strtof(text.c_str(), nullptr);
  } else {
    model.value = !text.empty() && text.front() == '-' ? -0.0f : 0.0f;
  }

  // A whole number is digits with an optional sign: what the % and & marks accept.
  std::optional<long double> whole;
  if (any_digit && !point && !exponent) whole = std::strtold(text.c_str(), nullptr);
  if (at < line.size()) {
    switch (line[at]) {
      case '!':
      case '#':
        ++model.next;
        break;
      case '%':
        if (!whole || *whole < -32768 || *whole > 32767) {
          model.error = NumberItemError::Kind::TypeMismatch;
          return model;
        }
        ++model.next;
        break;
      case '&':
        if (!whole || *whole < -2147483648.0L || *whole > 2147483647.0L) {
          model.error = NumberItemError::Kind::TypeMismatch;
          return model;
        }
        ++model.next;
        break;
      default:
        break;
    }
  }
  if (std::isinf(model.value)) {
    model.error = NumberItemError::Kind::Overflow;
    return model;
  }
  model.next = skip_separators(line, model.next);
  return model;
}

void check_number(std::string_view line, std::size_t start) {
  const ModelNumber model = model_number(line, start);
  // Decimal-looking texts for read_decimal; from_chars takes no plus sign.
  const std::string_view digits = model.digits;
  check_read_decimal(digits.substr(!digits.empty() && digits.front() == '+' ? 1 : 0));
  try {
    const NumberItem item = vornak::parse_number_item(line, start);
    FUZZ_CHECK(!model.error.has_value());
    FUZZ_CHECK(std::isfinite(item.value));
    if (!same_bits(item.value, model.value)) {
      std::fprintf(stderr, "value %.9g (%a), model %.9g (%a)\n", item.value, item.value,
                   model.value, model.value);
      FUZZ_CHECK(same_bits(item.value, model.value));
    }
    FUZZ_CHECK(item.next == model.next);
    check_terminator(line, item.terminator, item.next);
  } catch (const NumberItemError& error) {
    FUZZ_CHECK(model.error.has_value());
    FUZZ_CHECK(error.kind == *model.error);
    FUZZ_CHECK(!error.message().empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(bytes), size);
  check_read_decimal(line);
  check_text(line, 0);
  check_number(line, 0);
  check_text_list(line);
  // From a place inside the line (and just beyond its end), as after an earlier item.
  const std::size_t start = size == 0 ? 1 : (bytes[0] * 31u + size) % (size + 2);
  check_text(line, start);
  check_number(line, start);
  return 0;
}
