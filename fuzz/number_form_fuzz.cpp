// The printed form of numbers, for floats made from the fuzzer's bytes (four at a time) and
// for the number its text spells. The form is checked against the rounding and layout rules
// computed from the C library's exact decimal expansion, and read back with the number item
// rule: the float read back prints the same (seven digits do not promise the same float).
// Where the standard library has floating-point to_chars, the exact expansion the form is
// made from is also checked against it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "runtime/input/number_item.h"
#include "runtime/numbers/float_text.h"
#include "runtime/numbers/number_form.h"

namespace {

// The printed form built from the rules, with the digits from printf's exact expansion.
std::string expected_form(float value) {
  if (value == 0) return " 0 ";
  char buffer[200];
  std::snprintf(buffer, sizeof buffer, "%.120e", std::fabs(static_cast<double>(value)));
  const std::string text = buffer;  // d.ddd...e±xx
  const std::size_t mark = text.find('e');
  std::string all = text.substr(0, 1) + text.substr(2, mark - 2);
  int exponent = std::atoi(text.c_str() + mark + 1);  // of the first digit

  // Seven digits, the eighth rounding the seventh away from zero.
  std::string digits = all.substr(0, 7);
  if (all[7] >= '5') {
    int at = 6;
    while (at >= 0 && digits[static_cast<std::size_t>(at)] == '9')
      digits[static_cast<std::size_t>(at--)] = '0';
    if (at < 0) {
      digits = "1000000";
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(at)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  const int e = exponent - (n - 1);  // value = digits × 10^e

  std::string form = value < 0 ? "-" : " ";
  if (std::abs(e) <= 7 && e + n <= 7) {
    if (e >= 0) {
      form += digits + std::string(static_cast<std::size_t>(e), '0');
    } else if (e + n > 0) {
      form += digits.substr(0, static_cast<std::size_t>(e + n)) + "." +
              digits.substr(static_cast<std::size_t>(e + n));
    } else {
      form += "." + std::string(static_cast<std::size_t>(-(e + n)), '0') + digits;
    }
  } else {
    form += digits.substr(0, 1);
    if (n > 1) form += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    form += tail;
  }
  return form + " ";
}

// scientific_text is the text of to_chars, for every float.
void check_scientific_text([[maybe_unused]] float value) {
#if defined(__cpp_lib_to_chars)
  char buffer[256];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                 std::chars_format::scientific, 120)
                       .ptr;
  const std::string text = vornak::scientific_text(value);
  if (text != std::string_view(buffer, static_cast<std::size_t>(end - buffer))) {
    std::fprintf(stderr, "%a: scientific_text \"%s\", to_chars \"%.*s\"\n",
                 static_cast<double>(value), text.c_str(), static_cast<int>(end - buffer), buffer);
    FUZZ_CHECK(!"scientific_text differs from to_chars");
  }
#endif
}

void check_value(float value) {
  check_scientific_text(value);
  const std::string form = vornak::number_text(value);
  FUZZ_CHECK(form.size() >= 3 && form.size() <= 14);
  FUZZ_CHECK(form.front() == ' ' || form.front() == '-');
  FUZZ_CHECK(form.back() == ' ');
  if (!std::isfinite(value)) return;  // the program never prints these; they only must not crash

  const std::string expected = expected_form(value);
  if (form != expected) {
    std::fprintf(stderr, "%a printed \"%s\", expected \"%s\"\n", static_cast<double>(value),
                 form.c_str(), expected.c_str());
    FUZZ_CHECK(form == expected);
  }

  // Read back at a number prompt, it gives a float that prints the same.
  const vornak::NumberItem item = vornak::parse_number_item(form, 0);
  FUZZ_CHECK(item.terminator.kind == vornak::Terminator::Kind::EndOfLine);
  FUZZ_CHECK(item.next == form.size());
  const std::string again = vornak::number_text(item.value);
  if (again != form) {
    std::fprintf(stderr, "%a printed \"%s\", read back as %a, which prints \"%s\"\n",
                 static_cast<double>(value), form.c_str(), static_cast<double>(item.value),
                 again.c_str());
    FUZZ_CHECK(again == form);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t at = 0; at < size; at += 4) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, bytes + at, std::min<std::size_t>(4, size - at));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    check_value(value);
  }
  // The same bytes as the text of a number, for values near the edges of decimal rounding.
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  const float spelled = std::strtof(text.c_str(), nullptr);
  if (std::isfinite(spelled)) check_value(spelled);
  return 0;
}
